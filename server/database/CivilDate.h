#pragma once

#include <QByteArrayView>
#include <QDateTime>

#include <array>
#include <optional>

namespace sql {

// A date and time as the tables and the wire keep it: "yyyy-MM-ddTHH:mm:ss.zzz", civil
// time without a zone. It is only ever text here, so no time-zone rule is applied on the
// way in or out.
class CivilDate final
{
public:
    static constexpr qsizetype kLength = 23;

    // The stored forms both products give back: "yyyy-MM-dd", a 'T' or a space before the
    // time, "HH:mm", "HH:mm:ss" and any number of fraction digits (cut to milliseconds).
    // nullopt for anything that is not a valid date.
    static std::optional<CivilDate> parse(QByteArrayView stored);
    // The civil fields of a date-time (its zone is not consulted); nullopt when invalid.
    static std::optional<CivilDate> of(const QDateTime &when);
    static CivilDate startOf(QDate day);  // day must be valid

    QByteArrayView text() const { return QByteArrayView(m_text.data(), kLength); }
    QString toString() const { return QString::fromLatin1(m_text.data(), kLength); }
    // A local date-time with these civil fields, for the packets of frame::Row.
    QDateTime toDateTime() const;

    friend bool operator==(const CivilDate &, const CivilDate &) = default;

private:
    CivilDate() = default;
    CivilDate(QDate date, QTime time);

    std::array<char, kLength> m_text{};
};

}  // namespace sql
