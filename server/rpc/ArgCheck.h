#pragma once

#include "frame/wire/Value.h"

namespace server {

struct MethodSpec;

// Checks the count (a caller may leave out the optional trailing ones) and the exact kind of
// every argument given; throws ParamsError with a text naming the method, the position
// (from 1) and the kind expected.
void checkArgs(const MethodSpec &method, const frame::ValueList &args);

}  // namespace server
