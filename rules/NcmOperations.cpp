/*
 * Runs two bulk operations on the server through one flow: run() gets the NCMs and the user's yes
 * from chooseNcms, lets inclusionCall or exclusionCall turn that choice into a method name with
 * arguments, sends it with runBulk and reports through finish. The active pages decide the target,
 * and the target decides both how NCMs are picked and which server method is called. The current
 * rows of the rule, tax and detail record sets supply the keys, so they must still stand on the
 * intended records when the call is built.
 */
#include "rules/NcmOperations.h"

#include "frame/core/Interaction.h"
#include "frame/core/Lookups.h"
#include "frame/core/Messages.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/PageControl.h"
#include "frame/wire/KeyList.h"

namespace rules {

namespace {

constexpr int kBusyKind = 6;

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

}  // namespace

NcmOperations::NcmOperations(Parts parts) : m_parts(std::move(parts)) {}

// Reads the current row of `set`, so the result depends on where its cursor stands at the time of
// the call.
QString NcmOperations::text(const char *field, const frame::RecordSet &set) const
{
    return set.fieldByName(QString::fromLatin1(field))->asString();
}

bool NcmOperations::onProductPage() const
{
    return m_parts.pgcImposto->activePage() == m_parts.tshImpostoProduto;
}

// Two levels must agree: the outer page and the sub-page active inside it. With the CFOP page in
// front, an NCM sub-page left active in pgcImposto does not count.
NcmOperations::Target NcmOperations::listTarget() const
{
    QWidget *page = m_parts.pgcDadosFiscais->activePage();
    if (page == m_parts.tshImpostoPrincipal && m_parts.pgcImposto->activePage() == m_parts.tshNCM)
        return Target::TaxNcm;
    if (page == m_parts.tshCFOP && m_parts.pgcCFOP->activePage() == m_parts.tshNCMCFOP)
        return Target::CfopNcm;
    return Target::None;
}

QString NcmOperations::pickOneNcm()
{
    // The list is loaded anew for each pick, before the search opens on it.
    frame::ServerCall::loadInto(*m_parts.net, *m_parts.ncmList, key("getClassFisc"), {}, kBusyKind);
    const frame::Messages &msg = *m_parts.messages;
    const QString caption = msg.Msg(key("ClassFiscal")) + u'|' + msg.Msg(key("ClassFiscal_n_cad"));
    if (!frame::Pesquisar(*m_parts.ncmList, caption, false, true))
        return QString();
    // The choice comes back as the current row of ncmList, so the code is read from there once the
    // search has reported success.
    return text("CDCLASFISC", *m_parts.ncmList);
}

QString NcmOperations::pickNcmList()
{
    // Filled by the search. This method loads nothing itself: chooseNcms must have loaded
    // ncmChoice first.
    QString list;
    if (!frame::PesquisaLista(*m_parts.ncmChoice, key("CDCLASFISC"),
                              m_parts.messages->Msg(key("ClassFiscal")), list, false))
        return QString();
    return list;
}

bool NcmOperations::confirmed(const char *question) const
{
    // An answer other than Yes counts as a refusal, and chooseNcms then gives no choice.
    return m_parts.messages->ShowMsg(key(question), frame::MsgType::Confirmation,
                                     frame::MsgButtons::YesNo) == frame::MsgResult::Yes;
}

frame::Value NcmOperations::runBulk(const QString &method, const QList<frame::Value> &args,
                                    const char *busyKey)
{
    return frame::ServerCall::loadValue(*m_parts.net, method, args, kBusyKind,
                                        m_parts.messages->Msg(key(busyKey)));
}

// The success message, with what the server did and what it left alone (NcmTargets.h on the
// server: [done, skipped, skipped codes]); OK runs the refresh action.
void NcmOperations::finish(const frame::Value &outcome, bool exclusion)
{
    const frame::Messages &msg = *m_parts.messages;
    const QList<frame::Value> parts = outcome.toArray();
    QString shown = msg.Msg(key("OperacaoSucesso"));
    // An outcome with fewer than three parts gets the plain success message. With 3 done and 2
    // skipped, a line with 3 follows it, then a line with 2 and the two codes; with 0 skipped that
    // last line is left out.
    if (parts.size() >= 3) {
        const int done = int(parts.at(0).toDouble());
        const int skipped = int(parts.at(1).toDouble());
        shown += u'\n' + msg.Msg(key(exclusion ? "NCM_Excluidos" : "NCM_Copiados")).arg(done);
        if (skipped > 0) {
            const QString codes = frame::splitKeyList(parts.at(2).toString()).join(u", ");
            // The chained arg calls fill the lowest-numbered place marker first, so the message
            // text must number the count before the codes.
            shown += u'\n' + msg.Msg(key(exclusion ? "NCM_SemRegistro" : "NCM_Ignorados"))
                                 .arg(skipped)
                                 .arg(codes);
        }
    }
    const int answer = frame::Interaction::instance().showMsg(shown, frame::MsgType::Information,
                                                              frame::MsgButtons::Ok);
    if (answer == frame::MsgResult::Ok)
        m_parts.refresh();
}

std::optional<NcmOperations::Choice> NcmOperations::chooseNcms(const char *question)
{
    // The product page takes a single NCM and has its own target, so it is settled before the
    // marked list is loaded. Giving up the pick skips the question.
    if (onProductPage()) {
        const QString ncm = pickOneNcm();
        if (ncm.isEmpty() || !confirmed(question))
            return std::nullopt;
        return Choice{Target::Product, ncm};
    }
    frame::ServerCall::loadInto(*m_parts.net, *m_parts.ncmChoice, key("getClassFiscLista"), {},
                                kBusyKind);
    const Target target = listTarget();
    if (target == Target::None)
        return std::nullopt;
    const QString list = pickNcmList();
    if (list.isEmpty() || !confirmed(question))
        return std::nullopt;
    return Choice{target, list};
}

// The one flow of both operations: the NCMs and the user's yes, then the page's call.
void NcmOperations::run(const char *question,
                        BulkCall (NcmOperations::*callFor)(const Choice &) const, bool exclusion)
{
    const std::optional<Choice> choice = chooseNcms(question);
    if (!choice)
        return;
    // The arguments are collected after the user's yes, just before they are sent. `callFor` is
    // the only step that differs between the two operations, apart from the question and the
    // wording that `exclusion` selects.
    const BulkCall call = (this->*callFor)(*choice);
    finish(runBulk(key(call.method), call.args, call.busyKey), exclusion);
}

// Each call names the source record by its keys and puts the chosen NCMs last. The record comes
// from the set that belongs to the target: the product, the tax's NCM or the NCM CFOP row.
NcmOperations::BulkCall NcmOperations::inclusionCall(const Choice &choice) const
{
    const QString rule = text("CDREGRAFISC", *m_parts.rules);
    const QString tax = text("CDIMPOSTO", *m_parts.taxes);
    const frame::RecordSet &product = *m_parts.productRecords;
    const frame::RecordSet &ncm = *m_parts.ncmRecords;
    const frame::RecordSet &cfop = *m_parts.ncmCfops;
    switch (choice.target) {
        case Target::Product:
            return {"setReplicaNCM",
                    {rule, tax, text("CDPRODUTO", product), text("NRSEQDADOSFISC", product),
                     choice.ncms},
                    "Replicando_NCM"};
        case Target::TaxNcm:
            return {"setReplicaImpostoNCM",
                    {rule, tax, text("CDCLASFISC", ncm), text("NRSEQDADOSFISC", ncm), choice.ncms},
                    "Replicando_NCM"};
        // Leaves the switch for the CFOP call below, which sends no tax code.
        case Target::CfopNcm:
        case Target::None:  // chooseNcms gives no choice without a target
            break;
    }
    return {"setReplicaNCMCFOP",
            {rule, text("CDCLASFISC", cfop), text("IDCFOPINTEREST", cfop), choice.ncms},
            "Replicando_NCM"};
}

// No source record is sent here: the rule, the chosen NCMs and, outside the CFOP page, the tax say
// what to remove. The argument order differs by method: the product call has the NCMs before the
// tax, the tax NCM call after it, so the lists must not be made alike.
NcmOperations::BulkCall NcmOperations::exclusionCall(const Choice &choice) const
{
    const QString rule = text("CDREGRAFISC", *m_parts.rules);
    const QString tax = text("CDIMPOSTO", *m_parts.taxes);
    switch (choice.target) {
        case Target::Product:
            return {"setExclusaoNCM", {rule, choice.ncms, tax}, "Atualizando"};
        case Target::TaxNcm:
            return {"setExclusaoNCMImposto", {rule, tax, choice.ncms}, "Excluindo_NCM"};
        case Target::CfopNcm:
        case Target::None:  // chooseNcms gives no choice without a target
            break;
    }
    return {"setExclusaoNCMCFOP", {rule, choice.ncms}, "Excluindo_NCM"};
}

void NcmOperations::mnuInclusaoNCMClick()
{
    run("Replicar_NCM", &NcmOperations::inclusionCall, false);
}

void NcmOperations::mnuExclusaoNCMClick()
{
    run("Exclusao_NCM", &NcmOperations::exclusionCall, true);
}

}  // namespace rules
