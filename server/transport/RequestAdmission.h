#pragma once

#include "server/transport/HttpOptions.h"
#include "server/transport/Refusals.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace server {

// What the front learned from a request's header, before any of its body.
struct RequestHead
{
    std::string_view method;
    std::string_view target;
    std::string_view authorization;         // empty when the header is absent
    std::optional<uint64_t> contentLength;  // empty when chunked or absent
    size_t fieldCount = 0;
};

struct Admission
{
    // AfterTokenReload: the token is not known yet; judge the header again once the stored
    // tokens have been read again.
    enum class Route { Rpc, Health, Refused, AfterTokenReload };
    Route route = Route::Refused;
    Refusal refusal = Refusal::NotFound;  // when refused
    QString user{};                       // for Rpc: who the request speaks for
    QByteArray authorization{};           // for Rpc: the header, for the second look
};

inline constexpr uint64_t kMaxBodyBytes = uint64_t(64) * 1024 * 1024;
inline constexpr uint32_t kMaxHeaderBytes = 16 * 1024;
inline constexpr size_t kMaxHeaderFields = 100;

// Routes a request by its header alone: the path, the size and the access token are
// settled before the body is read, so a refused client never makes the server hold it.
// mayReloadTokens false: an unknown token gets the answer authenticate gave for it.
Admission admit(const RequestHead &head, std::string_view rpcPath, const Authenticate &authenticate,
                bool mayReloadTokens);

}  // namespace server
