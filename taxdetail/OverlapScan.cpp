#include "taxdetail/OverlapScan.h"

#include "frame/core/Abort.h"
#include "frame/core/Field.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "taxrules/OverlapCheck.h"

#include <QScopeGuard>

#include <utility>
#include <vector>

namespace taxdetail {

namespace {

using taxrules::ScopeRecord;

taxrules::OverlapLevel overlapLevel(Level level)
{
    switch (level) {
        case Level::NCM:
            return taxrules::OverlapLevel::Ncm;
        case Level::Produto:
            return taxrules::OverlapLevel::Product;
        case Level::Padrao:
            break;
    }
    return taxrules::OverlapLevel::Default;
}

// The field that holds the level's key; none at the default level.
QStringView keyField(Level level)
{
    switch (level) {
        case Level::NCM:
            return u"CDCLASFISC";
        case Level::Produto:
            return u"CDARVPROD";
        case Level::Padrao:
            break;
    }
    return {};
}

// Reads the current record of a record set as the rules see it; its fields are found once.
// A field the level lacks (the quantity range outside NCM) reads as empty.
class ScopeReader
{
public:
    ScopeReader(const frame::RecordSet &set, QStringView key) : m_key(set.field(key))
    {
        for (const taxrules::ScopeTextField &f : taxrules::scopeTextFields()) {
            if (frame::Field *field = set.field(f.name))
                m_texts.emplace_back(field, f.member);
        }
        for (const taxrules::ScopeNumberField &f : taxrules::scopeNumberFields()) {
            if (frame::Field *field = set.field(f.name))
                m_numbers.emplace_back(field, f.member);
        }
    }

    ScopeRecord current() const
    {
        ScopeRecord record;
        if (m_key)
            record.key = m_key->asString();
        for (const auto &[field, member] : m_texts)
            record.*member = field->asString();
        for (const auto &[field, member] : m_numbers)
            record.*member = field->asFloat();
        return record;
    }

private:
    frame::Field *m_key = nullptr;
    std::vector<std::pair<frame::Field *, QString ScopeRecord::*>> m_texts;
    std::vector<std::pair<frame::Field *, double ScopeRecord::*>> m_numbers;
};

// Only the records of the posted key take part: the copy filtered to exactly that key, or
// nothing when the copy has no record of it. Whether it has one ignoring letter case would
// be a second pass over the whole copy, and the answer cannot change the scan's: a record
// with exactly the key is such a record, and without one the filter leaves nothing to
// compare. An empty narrowing leaves the copy unfiltered on its first record.
bool narrowToKey(frame::RecordSet &copy, QStringView key, const QString &value)
{
    copy.setFilter({{key.toString(), frame::FilterCondition::Op::Equal, value}});
    copy.setFiltered(true);
    if (!copy.isEmpty())
        return true;
    copy.setFiltered(false);
    return false;
}

// Ends the post with the rule's message, the focus on the level's field and the copy on
// the record in the way, unfiltered (switched off, the filter would leave it on its first).
[[noreturn]] void refuse(const LevelDesc &desc, frame::RecordSet &copy, bool narrowed,
                         const QString &sequence, const QString &text, const FocusField &focus)
{
    if (narrowed) {
        copy.setFiltered(false);
        copy.locateValue(u"NRSEQDADOSFISC", sequence);
    }
    if (focus)
        focus(overlapFocusField(desc.level));
    frame::MensErro(text, true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

}  // namespace

QStringView overlapFocusField(Level level)
{
    const QStringView key = keyField(level);
    return key.isEmpty() ? QStringView(u"CDFISCAL") : key;
}

void scanOverlap(const LevelDesc &desc, frame::RecordSet &level, frame::RecordSet &copy,
                 const frame::Messages &messages, const FocusField &focus)
{
    if (!copy.isActive() || copy.isEmpty())
        return;
    const QStringView key = keyField(desc.level);
    const bool narrowed = !key.isEmpty();
    const ScopeRecord posted = ScopeReader(level, key).current();
    if (!narrowed)
        copy.first();
    else if (!narrowToKey(copy, key, posted.key))
        return;
    auto unfilter = qScopeGuard([&copy, narrowed] {
        if (narrowed)
            copy.setFiltered(false);
    });

    const taxrules::OverlapRules &rules = taxrules::overlapRules(overlapLevel(desc.level));
    const ScopeReader reader(copy, key);
    for (; !copy.eof(); copy.next()) {
        const ScopeRecord other = reader.current();
        if (const auto *rule = taxrules::firstRuleThatHolds(rules, posted, other)) {
            unfilter.dismiss();
            refuse(desc, copy, narrowed, other.sequence,
                   messages.Msg(taxrules::overlapMessageKey(rules, *rule)), focus);
        }
    }
}

}  // namespace taxdetail
