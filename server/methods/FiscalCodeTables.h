#pragma once

#include "frame/wire/Value.h"

namespace server {

struct MethodContext;

// The code tables the tax detail records refer to, whole, in the order getImpostoGeral
// answers them: IPI legal frameworks, CEST codes, fiscal benefit codes, tax
// classifications.
frame::ValueList fiscalCodeTables(MethodContext &ctx);

}  // namespace server
