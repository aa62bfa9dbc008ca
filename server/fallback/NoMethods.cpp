#include "server/Methods.h"

namespace server {

// Built only while the catalogue's implementations are missing from the tree.
void registerMethods(MethodTable &) {}

}  // namespace server
