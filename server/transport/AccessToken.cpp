/*
 * Takes the token out of an Authorization header, compares it, and makes and hashes new ones.
 * bearerMatches() chains the first two: bearerToken() cuts the token out and sameToken() compares
 * it. The functions share no state.
 */
#include "server/transport/AccessToken.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace server {

QByteArrayView bearerToken(QByteArrayView header)
{
    constexpr QByteArrayView scheme("bearer ");
    if (header.size() < scheme.size())
        return {};
    if (header.first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0)
        return {};
    // The result is a view into the header's own bytes, so it must not outlive them. For "Bearer
    // abc " the first 7 characters are dropped and trimming leaves "abc".
    return header.sliced(scheme.size()).trimmed();
}

bool sameToken(QByteArrayView given, QByteArrayView expected)
{
    // Runs over the expected length only; a length difference still counts as a mismatch.
    unsigned diff = given.size() == expected.size() ? 0u : 1u;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const char g = i < given.size() ? given[i] : char(0);
        diff |= unsigned(static_cast<unsigned char>(g ^ expected[i]));
    }
    return diff == 0;
}

bool bearerMatches(QByteArrayView header, QByteArrayView expected)
{
    if (expected.isEmpty())
        return false;
    const QByteArrayView token = bearerToken(header);
    return !token.isEmpty() && sameToken(token, expected);
}

QByteArray newAccessToken()
{
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    // 8 words of 4 bytes make 32 bytes, which base64 writes as 43 characters and one "=", dropped
    // here.
    return QByteArray(reinterpret_cast<const char *>(words.data()), qsizetype(sizeof words))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray tokenHash(QByteArrayView token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

}  // namespace server
