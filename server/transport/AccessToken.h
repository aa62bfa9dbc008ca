#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace server {

// The text of one access token: how a request carries it, how it is made, and what the
// database keeps of it.

// The token of an "Authorization: Bearer <token>" value (scheme in any case, blanks around
// the token ignored); empty when the header is anything else.
QByteArrayView bearerToken(QByteArrayView header);

// Whether `given` equals `expected`, in a time that depends only on the expected length, so
// a token cannot be guessed byte by byte.
bool sameToken(QByteArrayView given, QByteArrayView expected);

// Whether an Authorization header value is "Bearer <expected>", compared as sameToken does.
bool bearerMatches(QByteArrayView header, QByteArrayView expected);

// A new token: 32 bytes of the system's cryptographic random source, in base64url without
// padding (43 characters, safe in a header and on a command line).
QByteArray newAccessToken();

// What the database keeps of a token: its SHA-256, in lowercase hex (64 characters).
QByteArray tokenHash(QByteArrayView token);

}  // namespace server
