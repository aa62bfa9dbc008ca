#pragma once

#include "frame/wire/Value.h"

namespace server {

struct MethodSpec;

// Checks the count (a caller may leave out the optional trailing ones) and the exact kind of
// every argument given, and that no text holds a NUL character (a text argument or a string
// cell of a packet or delta); throws ParamsError with a text naming the method, the position
// (from 1) and the kind expected or the field.
void checkArgs(const MethodSpec &method, const frame::ValueList &args);

}  // namespace server
