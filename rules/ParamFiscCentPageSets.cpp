/*
 * Gathers, for each list of the lower area, its page, source, grid, record set and button rules
 * into one PageSet. pageSets builds the whole table anew from the form's components, and
 * visiblePageSet finds the entry whose page is on screen by comparing page pointers. The entries
 * hold plain pointers taken from the form, so they must not be kept longer than it lives.
 */
#include "rules/ParamFiscCentPageSets.h"

#include "rules/TfrmParamFiscCent.h"

#include "cfop/CfopLevels.h"
#include "frame/core/DataSource.h"
#include "frame/widgets/PageControl.h"
#include "taxdetail/TaxDetailLevels.h"

namespace paramfisccent {

namespace {

PageSet cfopLevel(PageKind kind, QWidget *page, frame::DataSource *source, frame::DbGrid *grid)
{
    return {kind,  page,  source, grid, source->dataSet(), false, false, kind == PageKind::CfopNcm,
            false, false, false};
}

PageSet taxLevel(PageKind kind, QWidget *page, frame::DataSource *source, frame::DbGrid *grid)
{
    // The default level differs from the other two in three flags: it has no NCM operations, it
    // asks on cancel only while editing, and it refreshes after a cancel.
    const bool isDefault = kind == PageKind::TaxDefault;
    return {kind,       page,      source,    grid, source->dataSet(), false, false,
            !isDefault, isDefault, isDefault, true};
}

}  // namespace

QList<PageSet> pageSets(const TfrmParamFiscCent &f)
{
    using K = PageKind;
    // The entries must stay in the order of PageKind: visiblePageSet uses
    // int(PageKind::CfopDefault), which is 2, as an index into this list.
    return {
        {K::Groups, f.tshGrupoFiscal, f.dtsGrupoFiscal, f.dbgGrupoFiscal, f.cdsGrupoFiscal, true,
         false, false, false, false, false},
        {K::Messages, f.tshMensagem, f.dtsMensagemRegra, f.dbgMensagem, f.cdsMensagemRegra, false,
         false, false, false, true, false},
        cfopLevel(K::CfopDefault, f.tshPadraoCFOP, f.dtsPadraoCFOP, f.dbgPadraoCFOP),
        cfopLevel(K::CfopNcm, f.tshNCMCFOP, f.dtsNCMCFOP, f.dbgNCMCFOP),
        cfopLevel(K::CfopProduct, f.tshProdutoCFOP, f.dtsCFOP, f.dbgCFOP),
        {K::Taxes, f.tshImposto, f.dtsImposto, f.dbgImposto, f.cdsImposto, false, true, false,
         false, false, false},
        taxLevel(K::TaxDefault, f.tshImpostoPadrao, f.dtsImpostoPadrao, f.dbgImpostoPadrao),
        taxLevel(K::TaxNcm, f.tshNCM, f.dtsImpostoNCM, f.dbgNCM),
        taxLevel(K::TaxProduct, f.tshImpostoProduto, f.dtsImpostoProduto, f.dbgImpostoProduto),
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
