#pragma once

#include "frame/wire/Value.h"

namespace server {

struct MethodSpec;

// Checks the count and the exact kind of every argument; throws ParamsError with a text
// naming the method, the position (from 1) and the kind expected.
void checkArgs(const MethodSpec &method, const frame::ValueList &args);

}  // namespace server
