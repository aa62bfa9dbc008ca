/*
 * Fills one MethodTable by handing it to the register function of each method group in turn; a new
 * group needs its own call here.
 */
#include "server/methods/Methods.h"

#include "server/methods/MethodsRegistry.h"

namespace server {

void registerMethods(MethodTable &table)
{
    registerParameterMethods(table);
    registerRuleMethods(table);
    registerTaxMethods(table);
    registerTaxDetailMethods(table);
    registerTaxDetailSaveMethods(table);
    registerCfopMethods(table);
    registerRuleListMethods(table);
    registerRuleCheckMethods(table);
    registerNcmMethods(table);
    registerRateCstMethods(table);
}

}  // namespace server
