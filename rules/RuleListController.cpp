/*
 * Drives the life of a rule in the list, from loading to saving and deleting, through the record
 * set events hooked in the constructor. A new record asks the server for its code and gets default
 * flags; before a post the vd_ checks run in turn, and the first that fails goes through
 * refuseRuleField, which throws and so stops the post. After a post or a delete the change is sent
 * with SetRegra. The activation and pages controllers are called when the current rule is about to
 * change or has been saved, so that what depends on it can follow.
 */
#include "rules/RuleListController.h"

#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/PagesController.h"
#include "rules/RuleActivation.h"
#include "rules/TfrmFiltroRegraFiscal.h"

#include "frame/core/Abort.h"
#include "frame/core/CheckResultServ.h"
#include "frame/core/DateInput.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/NetConnection.h"
#include "frame/core/PagedLoad.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"

#include <QScopeGuard>

#include <algorithm>

namespace rules {

using frame::RecordSet;
using frame::ServerCall;
using frame::Value;

RuleListController::RuleListController(const Parts &parts, RuleActivation &activation,
                                       PagesController &pages, QObject *parent)
    : frame::ListAreaController(parts.list, parent),
      m_parts(parts),
      m_activation(activation),
      m_pages(pages),
      m_ruleLoad(new frame::PagedLoad(*parts.net, *parts.list.set, this))
{
    // A validity typed without any digit is no date: the field is cleared.
    set()
        .fieldByName(u"DTVALREGRAFISC")
        ->setInputConversion([](frame::Field &field, const QString &text) {
            // Only the ASCII digits 0 to 9 count: a text such as "  /  /  " clears the field,
            // while "1 /  /  " goes on to DateSetText.
            const bool anyDigit = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
            if (!anyDigit)
                field.clear();
            else
                frame::DateSetText(field, text);
        });
    RecordSet::Events &events = set().events();
    events.onNewRecord = [this](RecordSet &) { cdsRegraNewRecord(); };
    events.afterInsert = [this](RecordSet &) { cdsRegraAfterInsert(); };
    events.beforeEdit = [this](RecordSet &) { cdsRegraBeforeEdit(); };
    events.beforePost = [this](RecordSet &) { cdsRegraBeforePost(); };
    events.afterPost = [this](RecordSet &) { cdsRegraAfterPost(); };
    events.beforeDelete = [this](RecordSet &) { cdsRegraBeforeDelete(); };
    events.afterDelete = [this](RecordSet &) { cdsRegraAfterDelete(); };
    // Runs before the list leaves the current rule, while its row can still be read.
    events.beforeScroll = [this](RecordSet &) { m_activation.beforeLeavingRule(); };
}

void RuleListController::prepareFirstActivation()
{
    frame::DateMask(*set().fieldByName(u"DTVALREGRAFISC"));
    for (const char16_t *name : {u"CDREGRAFISC", u"CDGRUPIMPOSTO"})
        set().fieldByName(name)->setTag(1);
}

void RuleListController::loadFiltered(const QString &taxCode)
{
    m_pages.showTaxListPage();
    frame::NetConnection &net = *m_parts.net;
    // One indicator for the whole confirmation; a failed load stops the ones after it.
    const int noBusy = ServerCall::noBusy;
    const Value all(QStringLiteral("T"));
    // The shared tables are loaded before the rules are requested, so they are in place when the
    // first page of rules shows.
    ServerCall::loadInto(net, *m_parts.parametros, QStringLiteral("getParametros"), {}, noBusy);
    ServerCall::loadInto(net, *m_parts.cadastroCFOP, QStringLiteral("getCFOPPadrao"), {all},
                         noBusy);
    // The rules come a page at a time: the first shows at once, the rest follow from the
    // event loop, and whatever needs the whole list waits for it (PagedLoad.h).
    m_ruleLoad->load({.method = QStringLiteral("GetRegra"),
                      .args = {all, Value(taxCode)},
                      .keyField = QStringLiteral("CDREGRAFISC")},
                     noBusy);
    ServerCall::loadInto(net, *m_parts.paramCST, QStringLiteral("getParamCST"), {all}, noBusy);
    // An empty load runs no after-scroll: the lists of the previous rules are emptied here.
    if (set().isEmpty()) {
        // The handler is called by hand here, and the focus goes to the grid only if it can take
        // it.
        m_pages.cdsRegraAfterScroll();
        if (grid().isEnabled() && grid().isVisible())
            grid().setFocus();
    }
}

frame::AreaState RuleListController::state() const
{
    frame::AreaState s = ListAreaController::state();
    // The base state can only be narrowed: one dependent list with a row is enough to turn
    // canDelete off, and five empty lists do not turn it on when the base has it off.
    for (const RecordSet *list : m_parts.dependants)
        s.canDelete = s.canDelete && list->isEmpty();
    return s;
}

void RuleListController::insert()
{
    m_pages.showTaxListPage();
    ListAreaController::insert();
}

void RuleListController::refresh()
{
    // The filter as the user last confirmed it, also when it was never shown here.
    Cli_vtr80907::Unit &filter = Cli_vtr80907::unit();
    // The form is created once and kept in the unit, so later refreshes reuse the same filter
    // values.
    if (!filter.frmFiltroRegraFiscal)
        filter.frmFiltroRegraFiscal = frame::FormBase::create<TfrmFiltroRegraFiscal>();
    filter.frmFiltroRegraFiscal->sbtConfirmaClick();
}

bool RuleListController::asksToCancel(bool) const
{
    // The answer depends on the list being open, not on the `editing` argument: an open list asks
    // even when no row is being changed.
    return set().isActive();
}

void RuleListController::stateChanged()
{
    // The search button is offered only while a rule is being inserted; the column has no button
    // at other times.
    grid().setColumnButtonStyle(u"CDGRUPIMPOSTO", isInserting()
                                                      ? frame::GridColumn::ButtonStyle::Ellipsis
                                                      : frame::GridColumn::ButtonStyle::None);
}

void RuleListController::refuseRuleField(const QString &fieldName, const QString &key)
{
    {
        // The column left on the way is not checked: this message is the one that counts.
        m_focusingRuleField = true;
        // The guard drops the flag when the block ends, also if moving the focus throws. The flag
        // is therefore already off when the message is shown, and later column exits are checked
        // as usual.
        const auto done = qScopeGuard([this] { m_focusingRuleField = false; });
        grid().setFocus();
        grid().setSelectedField(fieldName);
    }
    frame::MensErro(m_parts.messages->Msg(key), true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

void RuleListController::vd_Regra(bool required)
{
    // The code is checked only on a new rule; for a stored one the lookup below would find the
    // rule itself and refuse it.
    if (!isInserting())
        return;
    frame::Field &code = *set().fieldByName(u"CDREGRAFISC");
    if (frame::EmptyString(code.asString())) {
        if (required)
            refuseRuleField(code.fieldName(), QStringLiteral("Regra_DINF"));
        return;
    }
    // The code is fitted to 10 before the lookup, so the server is asked about the same text that
    // the row will store.
    const QString fitted = frame::Ajusta(code.asString(), 10);
    if (fitted != code.asString())
        code.setAsString(fitted);
    ServerCall::loadInto(*m_parts.net, *m_parts.vdRegra, QStringLiteral("GetRegra"),
                         {Value(fitted), Value(QString())}, 6,
                         m_parts.messages->Msg(QStringLiteral("Validando")));
    // Here a found row is the failure: any rule returned for this code means that the code is
    // taken.
    if (!m_parts.vdRegra->isEmpty())
        refuseRuleField(code.fieldName(), QStringLiteral("Regra_JCAD"));
}

void RuleListController::vd_nmRegra()
{
    if (frame::EmptyString(set().fieldByName(u"NMREGRAFISC")->asString()))
        refuseRuleField(QStringLiteral("NMREGRAFISC"), QStringLiteral("NMREGRA_DINF"));
}

void RuleListController::vd_AgrupImpostos(bool required)
{
    // Unlike the rule code, the tax group is also checked when a stored rule is edited.
    if (!isEditing())
        return;
    frame::Field &group = *set().fieldByName(u"CDGRUPIMPOSTO");
    if (frame::EmptyString(group.asString())) {
        if (required)
            refuseRuleField(group.fieldName(), QStringLiteral("GrupoImp_DINF"));
        return;
    }
    const QString fitted = frame::Ajusta(group.asString(), 10);
    if (fitted != group.asString())
        group.setAsString(fitted);
    ServerCall::loadInto(*m_parts.net, *m_parts.vdAgrupImpostos, QStringLiteral("GetAgrupImpostos"),
                         {Value(fitted)}, 6, m_parts.messages->Msg(QStringLiteral("Validando")));
    // The test is the reverse of the one in vd_Regra: an empty answer means the group is not
    // registered. Past this point the lookup has a row, so its name can be copied to the rule.
    if (m_parts.vdAgrupImpostos->isEmpty())
        refuseRuleField(group.fieldName(), QStringLiteral("GrupoImp_NCAD"));
    set()
        .fieldByName(u"NMGRUPIMPOSTO")
        ->setValue(m_parts.vdAgrupImpostos->fieldByName(u"NMGRUPIMPOSTO")->value());
}

void RuleListController::vd_Validade(bool required)
{
    // With `required` off this check does nothing, so an empty validity is reported only on
    // saving.
    if (required && set().fieldByName(u"DTVALREGRAFISC")->isNull())
        refuseRuleField(QStringLiteral("DTVALREGRAFISC"), QStringLiteral("Validade_DINF"));
}

void RuleListController::cdsRegraNewRecord()
{
    // Not checked first: an "ERRO" text carries the server's message after the prefix.
    const frame::ServerResult result = m_parts.net->call(QStringLiteral("getPrxCdRegraFisc"));
    // Two kinds of failure are told apart: a failed call is reported here, while a call that
    // succeeds may still return a refusal as text, handled below.
    if (result.isError)
        frame::CheckResultServ(result, true, frame::CheckValue);
    const QString code = result.value.toString();
    if (code.startsWith(u"ERRO")) {
        // The four letters of the prefix are cut off and the rest is reported as an error:
        // "ERROabc" gives the message "abc". The return keeps that text from being stored as a
        // rule code.
        frame::CheckResultServ(frame::ServerResult::error(1, code.mid(4)), true, frame::CheckValue);
        return;
    }
    set().fieldByName(u"CDREGRAFISC")->setAsString(code);
}

// A new rule starts inactive and without fiscal groups, so both flags hold "N" rather than null
// when they are later compared.
void RuleListController::cdsRegraAfterInsert()
{
    set().fieldByName(u"IDATIVREGRAFISC")->setAsString(QStringLiteral("N"));
    set().fieldByName(u"IDUTGRUPOFISCAL")->setAsString(QStringLiteral("N"));
}

void RuleListController::cdsRegraBeforeEdit()
{
    // Kept for cdsRegraBeforePost, which can no longer read the old flag from the row once the
    // user has changed it.
    m_grupoFiscalAntes = set().fieldByName(u"IDUTGRUPOFISCAL")->asString();
}

void RuleListController::cdsRegraBeforePost()
{
    // The order decides which message the user sees when several fields are wrong, as the first
    // refusal throws. The code comes first, then the name, the tax group and the validity.
    vd_Regra(true);
    vd_nmRegra();
    vd_AgrupImpostos(true);
    vd_Validade(true);
    // True only when a stored, active rule changes its use of fiscal groups: with IDATIVREGRAFISC
    // "S", going from "N" to "S" asks for confirmation, while a new name alone does not.
    const bool changesActiveRule =
        set().dsState() == RecordSet::State::Edit &&
        set().fieldByName(u"IDATIVREGRAFISC")->asString() == u"S" &&
        set().fieldByName(u"IDUTGRUPOFISCAL")->asString() != m_grupoFiscalAntes;
    // Any answer but Yes aborts silently, which leaves the post undone without a further message.
    if (changesActiveRule &&
        m_parts.messages->ShowMsg(QStringLiteral("CONF_RegraInativa"), frame::MsgType::Confirmation,
                                  frame::MsgButtons::YesNo) != frame::MsgResult::Yes)
        throw frame::SilentAbort();
}

void RuleListController::cdsRegraAfterPost()
{
    frame::SaveRequest request;
    request.method = QStringLiteral("SetRegra");
    request.busyText = m_parts.messages->Msg(QStringLiteral("Atualizando"));
    // These steps are handed to the save instead of being run after it. AtualizaStatusRegra is
    // skipped while boAtvivaRegra is set, but the pages are brought up to date in both cases.
    request.followUps = [this](const frame::SaveOutcome &) {
        if (!Cli_vtr80900::unit().boAtvivaRegra)
            m_activation.AtualizaStatusRegra();
        m_pages.cdsRegraAfterScroll();
    };
    ServerCall::save(*m_parts.net, set(), request);
}

void RuleListController::cdsRegraBeforeDelete()
{
    // The bindings are asked from the server at the moment of the delete, so they are checked even
    // though state() has already looked at the lists loaded here.
    ServerCall::loadInto(*m_parts.net, *m_parts.vinculoFiscal, QStringLiteral("getVinculoFisRegra"),
                         {Value(set().fieldByName(u"CDREGRAFISC")->asString())}, 1);
    if (!m_parts.vinculoFiscal->isEmpty())
        frame::MensErro(m_parts.messages->Msg(QStringLiteral("Regra_Possui_Vinculo")), true);
}

void RuleListController::cdsRegraAfterDelete()
{
    // A delete is sent with the same server method as an insert or an edit.
    frame::SaveRequest request;
    request.method = QStringLiteral("SetRegra");
    request.busyText = m_parts.messages->Msg(QStringLiteral("Atualizando"));
    ServerCall::save(*m_parts.net, set(), request);
}

}  // namespace rules
