#pragma once

namespace server {

class MethodTable;

// Each methods file registers its own methods; registerMethods (Methods.cpp) calls them all.
void registerParameterMethods(MethodTable &table);
void registerRuleMethods(MethodTable &table);

}  // namespace server
