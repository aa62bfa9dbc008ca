#include "server/Methods.h"

#include "server/MethodsRegistry.h"

namespace server {

void registerMethods(MethodTable &table)
{
    registerParameterMethods(table);
    registerRuleMethods(table);
    registerTaxMethods(table);
    registerTaxDetailMethods(table);
    registerCfopMethods(table);
    registerRuleListMethods(table);
    registerRuleCheckMethods(table);
}

}  // namespace server
