#pragma once

#include <QString>
#include <QVariant>

namespace frame {
class Messages;
class RecordSet;
}  // namespace frame

// The rule's inconsistencies as the user reads them: the error text of each code, and the
// texts of the detail level and fiscal code columns. The main screen's list and the error
// screen show the same record set, so they read the same texts.
namespace errorlist {

// "Erro0" ... "Erro15" by code; any other code: "ErroOutros" followed by the number.
QString errorText(const frame::Messages &messages, const QVariant &code);
// "S" default, "N" product, "X" NCM; anything else shows nothing.
QString levelText(const frame::Messages &messages, const QString &level);
// "1", "2", "3"; anything else shows nothing.
QString fiscalCodeText(const frame::Messages &messages, const QString &code);

// The fields of the error list, DSERRO calculated from IDERRO, the coded columns shown
// as text through `messages` (copied: it outlives nothing).
void declareErrorList(frame::RecordSet &set, const frame::Messages &messages);

}  // namespace errorlist
