#pragma once

namespace server {

class MethodTable;

// Each methods file registers its own methods; registerMethods (Methods.cpp) calls them all.
void registerParameterMethods(MethodTable &table);
void registerRuleMethods(MethodTable &table);
void registerTaxMethods(MethodTable &table);
void registerTaxDetailMethods(MethodTable &table);
void registerTaxDetailSaveMethods(MethodTable &table);
void registerCfopMethods(MethodTable &table);
void registerRuleListMethods(MethodTable &table);
void registerRuleCheckMethods(MethodTable &table);
void registerNcmMethods(MethodTable &table);
void registerRateCstMethods(MethodTable &table);

}  // namespace server
