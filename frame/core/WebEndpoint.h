#pragma once

#include <QString>

namespace frame {

// Where the application server is: host from "server/url" (a bare host name or address,
// or a URL with an http/https scheme), port from "server/port".
QString WebURL();
int WebPort();  // 0 when the setting is not a port number

// Timeouts of the server connection in seconds ("server/connectTimeout",
// "server/readTimeout"); a missing or unusable setting gives the default.
int WebConnectTimeout();
int WebReadTimeout();

// Access token sent as a bearer token ("server/token"). A secret: never log or show it.
QString WebToken();

}  // namespace frame
