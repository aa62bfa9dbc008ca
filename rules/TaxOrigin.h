#pragma once

#include <QChar>
#include <QString>

namespace frame {
class Field;
class Messages;
}  // namespace frame

namespace rules {

// The product origin of a tax row: "N" national, "E" foreign, shown by the catalogue's
// "Nac" and "Est" texts.
struct TaxOrigin
{
    QString national;  // "Nacional"
    QString foreign;   // "Estrangeira"

    static TaxOrigin fromCatalogue(const frame::Messages &messages);

    QString textOf(const QString &code) const;  // "" for anything but "N" and "E"
    QString codeOf(const QString &text) const;  // "" when the text is neither
    // The code a key typed in the origin column stands for ("e" -> "E"); "" otherwise.
    static QString codeOfKey(QChar key);

    // Display and input conversions of the origin field: an unknown text changes nothing.
    void attachTo(frame::Field &field) const;
};

}  // namespace rules
