/*
 * Appends four code tables to an answer, or nulls in their place when the caller's version is
 * current.
 */
#include "server/methods/FiscalCodeTables.h"

#include "server/lists/ListCache.h"
#include "server/rpc/MethodContext.h"

namespace server {

namespace {

// This order is the order of the elements in the answer.
constexpr ConstantList kCodeTables[] = {ConstantList::LegalFrameworkIpi, ConstantList::Cest,
                                        ConstantList::FiscalBenefit,
                                        ConstantList::TaxClassification};

}  // namespace

void appendFiscalCodeTables(MethodContext &ctx, const std::optional<QString> &held,
                            frame::ValueList &answer)
{
    // One snapshot supplies both tables and version, so the two match.
    const std::shared_ptr<const ListSnapshot> lists = ctx.lists->current(ctx);
    // An empty version never counts as current, even against another empty one.
    const bool unchanged = held && !held->isEmpty() && *held == lists->version;
    for (ConstantList id : kCodeTables)
        answer.append(unchanged ? frame::Value() : lists->list(id));
    if (held)
        answer.append(frame::Value(lists->version));
}

}  // namespace server
