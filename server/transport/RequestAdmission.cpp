/*
 * Judges a header in a fixed order, field count, then route and token, then declared size, and the
 * first failure decides the answer.
 */
#include "server/transport/RequestAdmission.h"

namespace server {

namespace {

Admission refused(Refusal refusal)
{
    return {Admission::Route::Refused, refusal, {}, {}};
}

}  // namespace

Admission admit(const RequestHead &head, std::string_view rpcPath, const Authenticate &authenticate,
                bool mayReloadTokens)
{
    if (head.fieldCount > kMaxHeaderFields)
        return refused(Refusal::HeadersTooLarge);
    Admission admission{Admission::Route::Health, {}, {}, {}};
    if (head.method == "POST" && head.target == rpcPath) {
        const QByteArrayView authorization(head.authorization.data(),
                                           qsizetype(head.authorization.size()));
        const Identity identity = authenticate(authorization);
        // On the second look mayReloadTokens is false, so a token still unknown is settled by the
        // user check below instead of asking for another reload.
        if (identity.unknownToken && mayReloadTokens)
            return {Admission::Route::AfterTokenReload, {}, {}, {}};
        if (!identity.user)
            return refused(Refusal::Unauthorized);
        admission = {Admission::Route::Rpc, {}, *identity.user, authorization.toByteArray()};
    } else if (head.method != "GET" || head.target != "/health") {
        return refused(Refusal::NotFound);
    }
    // Exactly 67108864 bytes pass. A chunked body has no declared length and passes here too.
    if (head.contentLength && *head.contentLength > kMaxBodyBytes)
        return refused(Refusal::BodyTooLarge);
    return admission;
}

}  // namespace server
