/*
 * Unwraps a server answer; with raise set, MensErro throws on an error, so the null return serves
 * only callers without it.
 */
#include "frame/core/CheckResultServ.h"

#include "frame/core/MensErro.h"

namespace frame {

Value CheckResultServ(const ServerResult &result, bool raise, int kind)
{
    if (result.isError) {
        MensErro(result.message, raise);
        return Value();
    }
    if (kind == CheckText)
        return Value::fromString(result.value.toString());
    return result.value;
}

}  // namespace frame
