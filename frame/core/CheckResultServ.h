#pragma once

#include "frame/core/ServerResult.h"
#include "frame/wire/Value.h"

namespace frame {

// How CheckResultServ returns the payload of a good result.
enum CheckKind : int {
    CheckValue = 0,  // the value as the server sent it (data packet, array, ...)
    CheckText = 10,  // the value read as text (a key the server assigned; "" for null)
};

// Checks a server answer. A good result gives its payload, by `kind` (any other kind is
// read as CheckValue). An error result shows the server's text as an error; then, with
// `raise`, the action ends silently (SilentAbort, as MensErro with abort); without it a
// null value is returned.
Value CheckResultServ(const ServerResult &result, bool raise, int kind);

}  // namespace frame
