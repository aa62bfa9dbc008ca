#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

#include "copyexport/Cli_vtr80914.h"
#include "taxdetail/TaxDetailLevels.h"

#include <QTimer>

// The keyboard, mouse and lookups of the three tax detail grids.

void TfrmParamFiscCent::wireDetailGrids()
{
    Controllers &c = *m_controllers;
    timBuscaMotivoDesonera = new QTimer(this);
    timBuscaMotivoDesonera->setObjectName(QStringLiteral("timBuscaMotivoDesonera"));
    timBuscaMotivoDesonera->setInterval(1000);
    // The tab each level's Ctrl+Left and Ctrl+Right lead to.
    const std::pair<QWidget *, QWidget *> sideTabs[] = {
        {tshImposto, tshImpostoProduto}, {tshImpostoPadrao, nullptr}, {tshNCM, nullptr}};
    for (size_t i = 0; i < c.taxLevels.size(); ++i) {
        taxdetail::LevelController &level = *c.taxLevels[i];
        c.taxLookups.push_back(std::make_unique<taxdetail::DetailLookups>(
            level.desc().level,
            taxdetail::DetailLookups::Parts{.set = &level.set(),
                                            .tax = cdsImposto,
                                            .net = netParamFiscCent,
                                            .messages = &msgPadrao,
                                            .qryProduto = qryProduto,
                                            .qryPais = qryPais,
                                            .qryEstado = qryEstado,
                                            .qryMunicipio = qryMunicipio,
                                            .qryUnidEmb = qryUnidEmb,
                                            .cdsClasFisc = cdsClasFisc,
                                            .cdsPesqParamCST = cdsPesqParamCST,
                                            .cdsEnqLegalIPI = cdsEnqLegalIPI,
                                            .cdsCodEspSubTrib = cdsCodEspSubTrib,
                                            .cdsCodBenefFiscal = cdsCodBenefFiscal,
                                            .cdsCodClassTrib = cdsCodClassTrib,
                                            .openMessageEditor = [](const QString &context) {
                                                Cli_vtr80914::CriaMsgRegraFisc(context);
                                            }}));
        c.taxGrids.push_back(std::make_unique<taxdetail::DetailGridEditing>(
            level.desc(),
            taxdetail::DetailGridEditing::Parts{
                .set = &level.set(),
                .grid = &level.grid(),
                .exemptionTimer = timBuscaMotivoDesonera,
                .lookups = c.taxLookups.back().get(),
                .images = {&imgCheck, &imgUncheck, &imgVerde, &imgVermelho},
                .jumps = {.rulesGrid = dbgPadrao,
                          .dataPages = pgcDadosFiscais,
                          .cfopPage = tshCFOP,
                          .taxPages = pgcImposto,
                          .ctrlLeftPage = sideTabs[i].first,
                          .ctrlRightPage = sideTabs[i].second,
                          .showIfEnabled = [this](frame::PageControl *control, QWidget *page) {
                              pages().showIfEnabled(control, page);
                          }}}));
    }
}
