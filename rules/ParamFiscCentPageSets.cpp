#include "rules/ParamFiscCentPageSets.h"

#include "rules/TfrmParamFiscCent.h"

#include "cfop/CfopLevels.h"
#include "frame/core/DataSource.h"
#include "frame/widgets/PageControl.h"
#include "taxdetail/TaxDetailLevels.h"

namespace paramfisccent {

namespace {

PageSet cfopLevel(PageKind kind, cfop::Level level, QWidget *page, frame::DataSource *source,
                  frame::DbGrid *grid, frame::RecordSet *aux)
{
    const cfop::LevelDesc &desc = cfop::levelDesc(level);
    return {kind,
            page,
            source,
            grid,
            source->dataSet(),
            false,
            false,
            kind == PageKind::CfopNcm,
            false,
            false,
            false,
            desc.loadMethod,
            desc.loadPassesAll ? ReloadArgs::RuleAll : ReloadArgs::Rule,
            aux};
}

PageSet taxLevel(PageKind kind, taxdetail::Level level, QWidget *page, frame::DataSource *source,
                 frame::DbGrid *grid, frame::RecordSet *aux)
{
    const taxdetail::LevelDesc &desc = taxdetail::levelDesc(level);
    const bool isDefault = level == taxdetail::Level::Padrao;
    return {kind,
            page,
            source,
            grid,
            source->dataSet(),
            false,
            false,
            !isDefault,
            isDefault,
            isDefault,
            true,
            desc.loadMethod,
            desc.loadPassesAll ? ReloadArgs::RuleTaxAll : ReloadArgs::RuleTax,
            aux};
}

}  // namespace

QList<PageSet> pageSets(const TfrmParamFiscCent &f)
{
    using K = PageKind;
    return {
        {K::Groups, f.tshGrupoFiscal, f.dtsGrupoFiscal, f.dbgGrupoFiscal, f.cdsGrupoFiscal, true,
         false, false, false, false, false, "getGrupoFiscRegra", ReloadArgs::Rule,
         f.cdsAuxGrupoFiscal},
        {K::Messages, f.tshMensagem, f.dtsMensagemRegra, f.dbgMensagem, f.cdsMensagemRegra, false,
         false, false, false, true, false, "getMensagemRegra", ReloadArgs::Rule, nullptr},
        cfopLevel(K::CfopDefault, cfop::Level::Padrao, f.tshPadraoCFOP, f.dtsPadraoCFOP,
                  f.dbgPadraoCFOP, f.cdsAuxCFOPPadrao),
        cfopLevel(K::CfopNcm, cfop::Level::NCM, f.tshNCMCFOP, f.dtsNCMCFOP, f.dbgNCMCFOP,
                  f.cdsAuxNCMCFOP),
        cfopLevel(K::CfopProduct, cfop::Level::Produto, f.tshProdutoCFOP, f.dtsCFOP, f.dbgCFOP,
                  f.cdsAuxProdutoCFOP),
        {K::Taxes, f.tshImposto, f.dtsImposto, f.dbgImposto, f.cdsImposto, false, true, false,
         false, false, false, "getImpostos", ReloadArgs::TaxListOfRule, nullptr},
        taxLevel(K::TaxDefault, taxdetail::Level::Padrao, f.tshImpostoPadrao, f.dtsImpostoPadrao,
                 f.dbgImpostoPadrao, f.cdsAuxImpostoPadrao),
        taxLevel(K::TaxNcm, taxdetail::Level::NCM, f.tshNCM, f.dtsImpostoNCM, f.dbgNCM,
                 f.cdsAuxImpostoNCM),
        taxLevel(K::TaxProduct, taxdetail::Level::Produto, f.tshImpostoProduto, f.dtsImpostoProduto,
                 f.dbgImpostoProduto, f.cdsAuxProdutoImposto),
    };
}

PageSet visiblePageSet(const TfrmParamFiscCent &form)
{
    QWidget *page = form.pgcDadosFiscais->activePage();
    if (page == form.tshCFOP)
        page = form.pgcCFOP->activePage();
    else if (page == form.tshImpostoPrincipal)
        page = form.pgcImposto->activePage();
    const QList<PageSet> sets = pageSets(form);
    for (const PageSet &set : sets)
        if (set.page == page)
            return set;
    // Every page of the lower area has its list; the default CFOP list is the fallback the
    // refresh action uses on the CFOP page.
    return sets[int(PageKind::CfopDefault)];
}

}  // namespace paramfisccent
