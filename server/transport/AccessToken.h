#pragma once

#include "server/transport/HttpOptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace server {

// Whether an Authorization header value is "Bearer <expected>". The comparison takes the
// same time whatever the header holds, so the token cannot be guessed byte by byte.
bool bearerMatches(QByteArrayView header, QByteArrayView expected);

// The server's single token, speaking for one user name; an empty token lets every request
// through under that name (loopback only).
Authenticate singleTokenAuthentication(QByteArray token, QString user);

}  // namespace server
