/*
 * Keeps four record sets in step with the code tables an answer carries, reloading only when
 * packets come. The caller sends versionArgument(), checks the reply with fits(), then passes it
 * to take(). m_version is what ties the calls together: it counts only while all four sets are
 * open.
 */
#include "taxdetail/CodeTableCache.h"

#include "frame/core/RecordSet.h"

#include <algorithm>

using frame::Value;

namespace taxdetail {

namespace {

constexpr int kVersionElement = CodeTableCache::kFirstElement + 4;

bool allOf(const QList<Value> &items, Value::Kind kind)
{
    // Eight elements are enough, as the version in element 8 is optional; fewer would put the
    // range past the end.
    if (items.size() < kVersionElement)
        return false;
    return std::all_of(items.begin() + CodeTableCache::kFirstElement,
                       items.begin() + kVersionElement,
                       [kind](const Value &item) { return item.is(kind); });
}

QString versionOf(const QList<Value> &items)
{
    // Without a version the cache holds nothing by its own rule, so the next call asks for the
    // tables again.
    return items.size() > kVersionElement ? items.at(kVersionElement).toString() : QString();
}

}  // namespace

CodeTableCache::CodeTableCache(std::array<frame::RecordSet *, 4> sets) : m_sets(sets) {}

bool CodeTableCache::holdsTables() const
{
    return !m_version.isEmpty() &&
           std::all_of(m_sets.begin(), m_sets.end(),
                       [](const frame::RecordSet *set) { return set->isActive(); });
}

Value CodeTableCache::versionArgument() const
{
    return Value(holdsTables() ? m_version : QString());
}

bool CodeTableCache::fits(const Value &answer) const
{
    const QList<Value> &items = answer.toArray();
    // A version of another kind spoils the whole answer, even with four good packets.
    if (items.size() > kVersionElement && !items.at(kVersionElement).is(Value::Kind::String))
        return false;
    if (allOf(items, Value::Kind::Packet))
        return true;
    // "Unchanged" is an answer to the version sent, so only that one is taken.
    return allOf(items, Value::Kind::Null) && holdsTables() && versionOf(items) == m_version;
}

void CodeTableCache::take(const Value &answer)
{
    const QList<Value> &items = answer.toArray();
    if (!allOf(items, Value::Kind::Packet))
        return;
    m_version.clear();  // a load that fails half way leaves nothing called current
    for (int i = 0; i < int(m_sets.size()); ++i)
        m_sets[i]->loadTable(items.at(kFirstElement + i).toTable());
    m_version = versionOf(items);
}

}  // namespace taxdetail
