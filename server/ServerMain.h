#pragma once

namespace server {

// The whole fiscal-server program: options, database set-up, the method table, listening
// and a clean stop on SIGTERM or SIGINT. Returns the exit code.
int serverMain(int argc, char **argv);

}  // namespace server
