#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"

#include <QList>
#include <QString>

namespace server {

struct MethodContext;
struct TableSpec;

// The fields of the client's rule list, in its column order.
const QList<frame::FieldDef> &ruleFields();

// How the rule list is saved into REGRAFISCAL (the tax group's name is display only).
const TableSpec &ruleTableSpec();

// The next rule code nobody holds, as ten digits, taken from the rule-code sequence inside
// the request's transaction. Throws RuleError when the ten digits are used up.
QString nextFreeRuleCode(MethodContext &ctx);

frame::Value setRegra(MethodContext &ctx);

}  // namespace server
