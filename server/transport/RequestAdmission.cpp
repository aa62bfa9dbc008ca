#include "server/transport/RequestAdmission.h"

namespace server {

namespace {

Admission refused(Refusal refusal)
{
    return {Admission::Route::Refused, refusal, {}};
}

}  // namespace

Admission admit(const RequestHead &head, std::string_view rpcPath, const Authenticate &authenticate)
{
    if (head.fieldCount > kMaxHeaderFields)
        return refused(Refusal::HeadersTooLarge);
    if (head.contentLength && *head.contentLength > kMaxBodyBytes)
        return refused(Refusal::BodyTooLarge);
    if (head.method == "GET" && head.target == "/health")
        return {Admission::Route::Health, {}, {}};
    if (head.method != "POST" || head.target != rpcPath)
        return refused(Refusal::NotFound);
    const std::optional<QString> user = authenticate(
        QByteArrayView(head.authorization.data(), qsizetype(head.authorization.size())));
    if (!user)
        return refused(Refusal::Unauthorized);
    return {Admission::Route::Rpc, {}, *user};
}

}  // namespace server
