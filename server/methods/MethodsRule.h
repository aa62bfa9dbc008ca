#pragma once

#include "frame/wire/Packet.h"
#include "frame/wire/Value.h"

#include <QList>
#include <QString>

namespace server {

struct MethodContext;
struct TableSpec;

// GetRegra (rule code or "T"; tax code or ""): the rules, in code order. Two optional
// trailing arguments read the list a page at a time (keyset paging):
//   3. a text, the code of the last rule the caller holds: the page starts after it ("" from
//      the first rule);
//   4. an int32 greater than 0, the page's size: at most that many rules.
// A caller that sends neither gets the whole list, as always; a page shorter than its size
// is the last one. Each page is read in its own transaction, so rules added or removed by
// others between two pages show or go as the keys fall; no rule comes twice.

// The fields of the client's rule list, in its column order.
const QList<frame::FieldDef> &ruleFields();

// How the rule list is saved into REGRAFISCAL (the tax group's name is display only).
const TableSpec &ruleTableSpec();

// The next rule code nobody holds, as ten digits, taken from the rule-code sequence inside
// the request's transaction. Throws RuleError when the ten digits are used up.
QString nextFreeRuleCode(MethodContext &ctx);

frame::Value setRegra(MethodContext &ctx);

}  // namespace server
