/*
 * Connects the fields of a tax detail or CFOP record set with their display, entry and change
 * behaviour. attachFieldConversions is the entry point: it walks the coded fields and the change
 * rules, hands each field found to a helper, and the helpers install lambdas that run later,
 * whenever a field is shown, entered or written. Those lambdas keep pointers, so what they point
 * to has to live as long as the fields use them. cestText serves both the display and
 * DetailChecks::formatCest, which writes its result back into the record.
 */
#include "taxdetail/FieldConversions.h"

#include "frame/core/EditMask.h"
#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "taxdetail/CodeTables.h"

#include <array>

namespace taxdetail {

namespace {

const QString kCestMask = QStringLiteral("99.999.99;0; ");

// Writing the scope type of one side empties that side's place, whatever the type written.
struct ChangeRule
{
    const char16_t *field;
    std::array<const char16_t *, 5> emptied;
};

constexpr ChangeRule kChangeRules[] = {
    {u"IDTIPODESTFISC",
     {u"CDPAISDEST", u"NMPAISDEST", u"SGESTADEST", u"CDMUNIDEST", u"NMMUNIDEST"}},
    {u"IDTIPOORIGFISC",
     {u"CDPAISORIG", u"NMPAISORIG", u"SGESTAORIG", u"CDMUNIORIG", u"NMMUNIORIG"}},
};

QString cestMasked(const QString &code)
{
    static const frame::EditMask mask(kCestMask);
    return mask.format(code);
}

void attachCodeTable(frame::Field &field, const CodedField &coded, const frame::Messages &catalogue)
{
    const CodedField *table = &coded;
    const frame::Messages *texts = &catalogue;
    field.setDisplayConversion([table, texts](const frame::Field &f) {
        return codeText(*table, f.value().toString(), *texts);
    });
    // A text that matches no code of the table writes nothing, so the field keeps its value.
    field.setInputConversion([table, texts](frame::Field &f, const QString &entered) {
        if (const auto code = codeOfText(*table, entered, *texts))
            f.setValue(*code);
    });
}

void attachChangeRule(frame::RecordSet &set, const ChangeRule &rule)
{
    frame::Field *field = set.field(rule.field);
    if (!field)
        return;
    // The targets are looked up once, when the rule is attached. None of them is itself the
    // trigger of a rule in the table, so emptying them starts no second rule.
    QList<frame::Field *> emptied;
    for (const char16_t *name : rule.emptied) {
        if (frame::Field *target = set.field(name))
            emptied << target;
    }
    field->setChangeHandler([emptied](frame::Field &) {
        for (frame::Field *target : emptied)
            target->setValue(QString());
    });
}

void attachCestDisplay(frame::Field &field, CestEditedCell cestEdited)
{
    field.setDisplayConversion([cestEdited = std::move(cestEdited)](const frame::Field &f) {
        // The callback only knows which column is selected, so the current row is tested first;
        // otherwise the CEST of every row drawn would lose its points while that column is
        // selected.
        const bool edited = cestEdited && f.recordSet()->readsCurrentRow() &&
                            f.recordSet()->recNo() > 0 && cestEdited();
        return cestText(f.value().toString(), edited);
    });
}

}  // namespace

QString cestText(const QString &stored, bool editedCell)
{
    if (stored.isEmpty())
        return QString();
    // The stored code may already carry its points, because formatCest saves them. Stripping first
    // makes "12.345.67" and "1234567" both show as "12.345.67", or as "1234567" in the edited
    // cell.
    const QString digits = frame::RetSemMascara(stored);
    return editedCell ? digits : cestMasked(digits);
}

void attachCestListDisplay(frame::Field &field)
{
    field.setDisplayConversion([](const frame::Field &f) {
        const QString stored = f.value().toString();
        return stored.isEmpty() ? QString() : cestMasked(stored);
    });
}

void attachFieldConversions(frame::RecordSet &set, const frame::Messages &catalogue,
                            CestEditedCell cestEdited)
{
    for (const CodedField &coded : codedFields()) {
        if (frame::Field *field = set.field(coded.field))
            attachCodeTable(*field, coded, catalogue);
    }
    for (const ChangeRule &rule : kChangeRules)
        attachChangeRule(set, rule);
    if (frame::Field *cest = set.field(u"CDCEST"))
        attachCestDisplay(*cest, std::move(cestEdited));
    // The grid draws an icon for it.
    if (frame::Field *message = set.field(u"CDMENSAGEM"))
        message->setDisplayConversion([](const frame::Field &) { return QString(); });
}

}  // namespace taxdetail
