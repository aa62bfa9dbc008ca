#pragma once

#include "package/PackageInfo.h"

// What pkg_vtr80900 exports to its host. Every function catches whatever the screen code
// throws and shows it through the interaction service: nothing crosses into the host.
//
// Argument conventions: text is UTF-8 (a null pointer reads as empty); a date is an ISO 8601
// date or date-time text ("2026-01-31" or "2026-01-31T00:00:00"), empty or null for no date.
extern "C" {

void Initialize();  // every unit's initialisation, in unit order
void Finalize();    // every unit's finalisation, in reverse order
const FiscalPackageInfo *GetPackageInfoTable();
void IniProc();  // opens the main screen

void CriaParamFiscCent();
void CriaVinculoFiscalRegra(const char *ruleCode, const char *ruleName, const char *validFrom);
void CriaMsgRegraFisc(const char *contextCode);  // "IP", "IN", "IR", "CP", "CN" or "CR"
void CriaVerifRegraFiscal();
void CriaPreviaRegraFiscal();
void CriaCadAutomaticoVinculo();
void CriaRelVinculoFiscalRegra();
void CriaAliqSimpNac();
void CriaCadFiscalFornecedor();
void CriaCadFiscalCliente();
void CriaFiltroRegraFiscal();
void CriaCadFiscalImposto();
void CriaCSTImposto();
void CriaErroRegraFiscal();
void CriaCadAuto();

}  // extern "C"

// Function types the host resolves.
using FiscalProc = void (*)();
using FiscalInfoProc = const FiscalPackageInfo *(*)();
