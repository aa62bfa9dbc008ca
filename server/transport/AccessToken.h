#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace server {

// Whether an Authorization header value is "Bearer <expected>". The comparison takes the
// same time whatever the header holds, so the token cannot be guessed byte by byte.
bool bearerMatches(QByteArrayView header, QByteArrayView expected);

}  // namespace server
