#pragma once

#include "frame/wire/Value.h"

#include <QString>

#include <optional>

namespace server {

struct MethodContext;

// The code tables the tax detail records refer to, as getImpostoGeral answers them in its
// elements 4 to 7: IPI legal frameworks, CEST codes, fiscal benefit codes, tax
// classifications, whole, from the server's constant lists.
//
// `held` is the version of the tables the caller already holds, when it sent one ("" when
// it holds none). Without it the four tables are appended, as to any caller. With it, the
// four are null when `held` is the current version (the caller keeps what it has) and the
// tables otherwise; the current version follows as element 8. A version is an opaque text:
// the caller keeps it beside its tables and sends it back, nothing more. It is "" when the
// database keeps no change counter, and then never current.
void appendFiscalCodeTables(MethodContext &ctx, const std::optional<QString> &held,
                            frame::ValueList &answer);

}  // namespace server
