#include "server/transport/AccessToken.h"

namespace server {

namespace {

bool sameBytes(QByteArrayView given, QByteArrayView expected)
{
    // Runs over the expected length only; a length difference still counts as a mismatch.
    unsigned diff = given.size() == expected.size() ? 0u : 1u;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const char g = i < given.size() ? given[i] : char(0);
        diff |= unsigned(static_cast<unsigned char>(g ^ expected[i]));
    }
    return diff == 0;
}

}  // namespace

bool bearerMatches(QByteArrayView header, QByteArrayView expected)
{
    constexpr QByteArrayView scheme("bearer ");
    if (expected.isEmpty() || header.size() < scheme.size())
        return false;
    if (header.first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0)
        return false;
    return sameBytes(header.sliced(scheme.size()).trimmed(), expected);
}

Authenticate singleTokenAuthentication(QByteArray token, QString user)
{
    return [token = std::move(token),
            user = std::move(user)](QByteArrayView header) -> std::optional<QString> {
        if (!token.isEmpty() && !bearerMatches(header, token))
            return std::nullopt;
        return user;
    };
}

}  // namespace server
