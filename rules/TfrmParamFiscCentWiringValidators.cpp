/*
 * Creates the one ReferenceValidators object that the tax and CFOP checks share. Both take its raw
 * pointer when they are wired, so this has to run before them, and running it again later would
 * destroy the object they point to.
 */
#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

// The reference validators over the main screen's record sets, lookups and detail grids.

void TfrmParamFiscCent::wireValidators()
{
    // levels holds the three tax detail sets only, while grids lists those levels' grids and then
    // the three CFOP ones.
    m_controllers->validators =
        std::make_unique<taxdetail::ReferenceValidators>(taxdetail::ReferenceValidators::Parts{
            .messages = &msgPadrao,
            .cdsImposto = cdsImposto,
            .levels = {cdsImpostoPadrao, cdsImpostoNCM, cdsImpostoProduto},
            .cdsParamCST = cdsParamCST,
            .cdsCadastroCFOP = cdsCadastroCFOP,
            .cdsEnqLegalIPI = cdsEnqLegalIPI,
            .cdsCodEspSubTrib = cdsCodEspSubTrib,
            .cdsCodBenefFiscal = cdsCodBenefFiscal,
            .cdsCodClassTrib = cdsCodClassTrib,
            .qryPais = qryPais,
            .qryEstado = qryEstado,
            .qryMunicipio = qryMunicipio,
            .qryUnidEmb = qryUnidEmb,
            .qryModDocFisc = qryModDocFisc,
            .grids = {dbgImpostoPadrao, dbgNCM, dbgImpostoProduto, dbgPadraoCFOP, dbgNCMCFOP,
                      dbgCFOP}});
}
