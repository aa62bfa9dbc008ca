/*
 * Runs checkRule on the rule code in the first argument and answers one row per problem, in the
 * order the check gives them.
 */
#include "server/methods/MethodsRegistry.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"
#include "server/rulecheck/RuleCheck.h"

// getConsultaErroRegra: the inconsistencies that keep a rule from being activated.

namespace server {

namespace {

frame::Value getConsultaErroRegra(MethodContext &ctx)
{
    frame::DataPacket packet;
    // Set apart from the rows, so a rule without problems still answers a packet with its fields.
    packet.fields = ruleProblemFields();
    for (const RuleProblem &problem : checkRule(ctx.db, ctx.text(0)))
        packet.rows.append(ruleProblemRow(problem));
    return frame::Value::fromPacket(std::move(packet));
}

}  // namespace

void registerRuleCheckMethods(MethodTable &table)
{
    table.implement(u"getConsultaErroRegra", getConsultaErroRegra);
}

}  // namespace server
