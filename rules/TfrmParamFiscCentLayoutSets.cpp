/*
 * Creates the form's record sets, lookup queries and data sources and stores them in the form's
 * members. buildRecordSets first works through the plain table of sets, then refines single
 * fields, and then connects sources to sets, an order it needs because a source is handed a set
 * that must already exist. The tax and CFOP levels come last, built by one shared loop from their
 * descriptors. Sets and sources are created with the form as parent and with a name, and the page
 * code later finds the level sets and sources again by that name through findChild.
 */
#include "rules/TfrmParamFiscCent.h"
#include "rules/TfrmParamFiscCentLayout.h"

#include "cfop/CfopLevels.h"
#include "frame/core/DataSource.h"
#include "frame/core/DateInput.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "rules/ErrorListTexts.h"
#include "rules/ParamFiscCentSets.h"
#include "taxdetail/FieldConversions.h"
#include "taxdetail/LookupQueries.h"
#include "taxdetail/TaxDetailLevels.h"

// The record sets with their fields, their data sources and the tax lookup query.

namespace paramfisccent {

namespace {

frame::RecordSet *makeSet(TfrmParamFiscCent &form, const char *name)
{
    return new frame::RecordSet(QString::fromLatin1(name), &form);
}

frame::DataSource *makeSource(TfrmParamFiscCent &form, const char *name, frame::RecordSet *set)
{
    auto *source = new frame::DataSource(QString::fromLatin1(name), &form);
    source->setDataSet(set);
    return source;
}

// A level's record set, its comparison copy and its data source, as its descriptor says.
void buildLevels(TfrmParamFiscCent &f, std::span<const taxdetail::LevelDesc> levels,
                 std::span<const LevelMembers> members)
{
    // members[i] must describe the same level as levels[i], so a level added to one table needs
    // its counterpart at the same position in the other.
    for (size_t i = 0; i < levels.size(); ++i) {
        const taxdetail::LevelDesc &level = levels[i];
        const LevelMembers &m = members[i];
        // Both copies get the same fields from the same descriptor values, so their rows can be
        // compared field by field. Only the main set receives a data source, below the loop.
        for (auto [member, name] :
             {std::pair(m.set, level.recordSet), std::pair(m.aux, level.aux)}) {
            f.*member = makeSet(f, name);
            taxdetail::declareLevelFields(*(f.*member), level.fields, level.level,
                                          level.fixedMasks);
        }
        f.*m.source = makeSource(f, level.dataSource, f.*m.set);
    }
}

}  // namespace

void buildRecordSets(TfrmParamFiscCent &f)
{
    // The fields have to be declared in this loop, because the fieldByName calls that follow look
    // them up in the new sets.
    for (const SetRow &row : recordSets()) {
        f.*row.member = makeSet(f, row.name);
        frame::declareFields(*(f.*row.member), row.fields);
    }
    // Codes are digits: the cell takes no other character.
    f.cdsRegra->fieldByName(u"CDREGRAFISC")->setEditMask(QStringLiteral("9999999999;0; "));
    frame::DateMask(*f.cdsRegra->fieldByName(u"DTVALREGRAFISC"));
    // Two mask positions, where the rule code above has ten.
    f.cdsImposto->fieldByName(u"CDIMPOSTO")->setEditMask(QStringLiteral("99;0; "));
    // The field stays in the set for code to read, but is not displayed.
    f.cdsPesqParamCST->fieldByName(u"IDUTNATURECEITA")->setVisible(false);
    taxdetail::attachCestListDisplay(*f.cdsCodEspSubTrib->fieldByName(u"CDCEST"));
    errorlist::declareErrorList(*f.cdsConsultaErroRegraFiscal, f.msgPadrao);

    // dtsPadrao is not created here, unlike the sources below; it is only pointed at the rule
    // list.
    f.dtsPadrao->setDataSet(f.cdsRegra);
    f.dtsImposto = makeSource(f, "dtsImposto", f.cdsImposto);
    f.dtsGrupoFiscal = makeSource(f, "dtsGrupoFiscal", f.cdsGrupoFiscal);
    f.dtsMensagemRegra = makeSource(f, "dtsMensagemRegra", f.cdsMensagemRegra);
    f.qryPesqImposto = taxdetail::createLookupQuery(u"qryPesqImposto", &f);
    f.qryPais = taxdetail::createLookupQuery(u"qryPais", &f);
    f.qryEstado = taxdetail::createLookupQuery(u"qryEstado", &f);
    f.qryMunicipio = taxdetail::createLookupQuery(u"qryMunicipio", &f);
    f.qryProduto = taxdetail::createLookupQuery(u"qryProduto", &f);
    f.qryUnidEmb = taxdetail::createLookupQuery(u"qryUnidEmb", &f);
    f.qryModDocFisc = taxdetail::createLookupQuery(u"qryModDocFisc", &f);
    f.qryGrupoFiscal = taxdetail::createLookupQuery(u"qryGrupoFiscal", &f);
    f.qryMensagem = taxdetail::createLookupQuery(u"qryMensagem", &f);
    // These three sources show the result set held inside a query, not a set of the form, so the
    // query must live as long as its source. The other lookup queries get no source here.
    f.dtsPesqImposto = makeSource(f, "dtsPesqImposto", &f.qryPesqImposto->recordSet());
    f.dtsPesqGrupoFiscal = makeSource(f, "dtsPesqGrupoFiscal", &f.qryGrupoFiscal->recordSet());
    f.dtsMensagem = makeSource(f, "dtsMensagem", &f.qryMensagem->recordSet());

    buildLevels(f, taxdetail::levels(), taxLevelMembers());
    buildLevels(f, cfop::levels(), cfopLevelMembers());
}

}  // namespace paramfisccent
