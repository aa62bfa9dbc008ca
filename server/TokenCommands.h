#pragma once

namespace server {

struct ServerOptions;

// fiscal-server --add-token NAME / --revoke-token NAME: brings the schema up to date, makes
// or revokes the user's tokens, says what it did and returns the exit code (0 done, 2 not).
// A new token is printed alone on the last line of standard output; only its hash is kept.
int runTokenCommand(const ServerOptions &options);

}  // namespace server
