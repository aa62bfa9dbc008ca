#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace frame {
class Messages;
}

namespace taxdetail {

// One code of a fiscal code table: the stored code, the catalogue key of its text and, when
// the grid's pick list words it otherwise, the pick-list entry.
struct CodeRow
{
    const char16_t *code;
    const char16_t *key;
    const char16_t *pickEntry = nullptr;  // nullptr: the catalogue text
};

// How a stored code is shown.
enum class DisplayRule {
    Standard,  // the catalogue text of the code, empty for a code of no row
    KeepRaw    // the same, but a code of no row is shown as stored
};

// How an entered text becomes a code.
enum class InputRule {
    Standard,        // the text of a row, a pick-list entry, or the code in any case
    RawThenMatch,    // the text itself, cut to the field; replaced by the code it matches
    FirstCharacter,  // the first character, upper-cased, when it is a code
};

// A coded field of the tax detail and CFOP records with its table and rules.
struct CodedField
{
    const char16_t *field;
    std::span<const CodeRow> rows;
    DisplayRule display = DisplayRule::Standard;
    InputRule input = InputRule::Standard;
};

// Every coded field, of every record set that has it.
std::span<const CodedField> codedFields();
// The coded field of that name (letter case ignored), nullptr for a field without a table.
const CodedField *codedField(QStringView fieldName);

// Stored code -> the text every view shows. Texts come from `catalogue` at each call.
QString codeText(const CodedField &coded, const QString &stored, const frame::Messages &catalogue);

// Entered text -> the value to store; nullopt leaves the stored value as it is. Never fails:
// whether a stored code is acceptable is for validation to say.
std::optional<QString> codeOfText(const CodedField &coded, const QString &entered,
                                  const frame::Messages &catalogue);

// The pick list the grid column of the field offers, in table order: each code's catalogue
// text, or the entry its row words otherwise (exemption reason 3, the PMC comparisons).
QStringList pickList(const CodedField &coded, const frame::Messages &catalogue);
// The same by field name; empty for a field without a table.
QStringList pickListOf(QStringView fieldName, const frame::Messages &catalogue);

}  // namespace taxdetail
