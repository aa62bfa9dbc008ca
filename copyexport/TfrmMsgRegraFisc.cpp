/*
 * Edits the messages of one detail record directly in the main screen's message rows, reached
 * through the host kept in Cli_vtr80914. The constructor binds the grid to those rows and loads
 * them from the server unless unsaved ones of the same context are still there. On close, changes
 * mark the detail record and store the context in stMudaTela, which the next opening compares with
 * stTela. Both the host and stTela must therefore be set before the form is created.
 */
#include "copyexport/TfrmMsgRegraFisc.h"

#include "copyexport/Cli_vtr80914.h"
#include "copyexport/MessageContexts.h"
#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Lookups.h"
#include "frame/core/Messages.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/GridRoutines.h"

#include <QAction>
#include <QToolButton>

using namespace Qt::StringLiterals;
using frame::RecordSet;

namespace {

const QString kText = u"DSMENSAGEM"_s;

MessageHost &host()
{
    return Cli_vtr80914::unit().host;
}

}  // namespace

TfrmMsgRegraFisc::TfrmMsgRegraFisc(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmMsgRegraFisc"), parent)
{
    setCaption(QStringLiteral("Mensagem da Regra Fiscal"));
    setScreenCode(QStringLiteral("VTR80914"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80914.msg"));
    for (QAction *item : {mnuImprimir})
        item->setEnabled(false);
    sbtImprimir->setEnabled(false);

    const Cli_vtr80914::Unit &unit = Cli_vtr80914::unit();
    // An unknown code gives null; detail() then returns null too, and loading and marking do
    // nothing.
    m_context = messageContext(unit.stTela);
    // Without a complete host the grid stays unbound and its handlers unset, so chooseMessage()
    // cannot be reached from the grid with null pointers.
    if (!host().isSet())
        return;
    RecordSet &messages = *host().messages;
    dtsPadrao->setDataSet(&messages);
    dbgPadrao->setColumns({{.fieldName = kText,
                            .title = u"Descrição"_s,
                            .buttonStyle = frame::GridColumn::ButtonStyle::Ellipsis}});
    dbgPadrao->OnEditButtonClick = [this] { chooseMessage(); };
    dbgPadrao->OnDblClick = [this] { chooseMessage(); };
    if (!messages.isActive())
        messages.createEmpty();
    // After closing with changes under "CN", opening "CN" again keeps the rows, while opening "IP"
    // loads its own. An empty set is loaded in either case.
    if (unit.stTela != unit.stMudaTela || messages.isEmpty())
        loadMessages();
}

RecordSet *TfrmMsgRegraFisc::detail() const
{
    return m_context && host().detailSet ? host().detailSet(m_context->detailSet) : nullptr;
}

void TfrmMsgRegraFisc::loadMessages()
{
    const RecordSet *record = detail();
    if (!record || !host().isSet())
        return;
    frame::ServerCall::loadInto(*host().net, *host().messages, u"GetMensagem"_s,
                                messageLoadArguments(*m_context, *record), 6);
}

void TfrmMsgRegraFisc::chooseMessage()
{
    RecordSet &messages = *host().messages;
    // isSet() does not cover the registered messages, so they are tested here.
    if (!host().registered)
        return;
    // The row enters edit before the search opens, and stays in edit if nothing is chosen.
    messages.editOrAppend();
    frame::Query &registered = *host().registered;
    // Closing before opening runs the query again, so the choice shows the current registered
    // messages.
    registered.close();
    registered.open();
    if (frame::Pesquisar_Plus(registered.recordSet(), host().catalogue->Msg(u"Mens"_s)))
        messages.fieldByName(kText)->setValue(registered.recordSet().fieldByName(kText)->value());
}

void TfrmMsgRegraFisc::markDetail()
{
    RecordSet *record = detail();
    if (!record || !record->isActive() || record->isEmpty())
        return;
    if (!record->isEditing())
        record->edit();
    // The flag follows the rows that are left, so removing the last message turns it back to "N".
    record->fieldByName(u"CDMENSAGEM"_s)->setValue(host().messages->isEmpty() ? u"N"_s : u"S"_s);
}

void TfrmMsgRegraFisc::FormClose(frame::CloseAction &action)
{
    Cli_vtr80914::Unit &unit = Cli_vtr80914::unit();
    if (host().isSet()) {
        RecordSet &messages = *host().messages;
        // This covers changes already made to the rows; one still being edited is handled further
        // down, once it is posted.
        if (messages.changeCount() > 0) {
            unit.stMudaTela = unit.stTela;
            markDetail();
        }
        if (host().refreshGrids)
            host().refreshGrids();
        frame::RefreshGrid(dbgPadrao);
        if (messages.isEditing()) {
            // Text still in the cell editor has to reach the record before the post.
            dbgPadrao->commitEditor();
            // A refused post keeps the form open with the row still in edit, and boIdCriado stays
            // true because the form lives on.
            if (!frame::guarded(u"FormClose"_s, [&] { messages.post(); })) {
                action = frame::CloseAction::None;
                return;
            }
            // The message posted now is a change the detail record must carry.
            unit.stMudaTela = unit.stTela;
            markDetail();
        }
    }
    // The flag is cleared along with freeing the form, so the unit no longer counts it as created.
    unit.boIdCriado = false;
    action = frame::CloseAction::Free;
}

void TfrmMsgRegraFisc::sbtConfirmarClick()
{
    // A refused message stays in insert; the buttons say so before the refusal goes on.
    try {
        TfrmPadraoGrid::sbtConfirmarClick();
    } catch (...) {
        ControlaBotoes();
        throw;
    }
    ControlaBotoes();
}

void TfrmMsgRegraFisc::sbtCancelarClick()
{
    RecordSet *messages = padraoSet();
    if (messages && messages->isEditing()) {
        // If the question itself fails inside guarded(), this starting value stands and the edit
        // is cancelled.
        bool cancel = true;
        frame::guarded(u"sbtCancelarClick"_s, [&] {
            cancel = msgMensagensPadroes.ShowMsg(u"Canc"_s, frame::MsgType::Confirmation,
                                                 frame::MsgButtons::YesNo) == frame::MsgResult::Yes;
        });
        if (cancel) {
            // The cell editor is dropped before the record, so its text is not left over a
            // cancelled row.
            dbgPadrao->cancelEditor();
            messages->cancel();
        }
    }
    ControlaBotoes();
}

void TfrmMsgRegraFisc::sbtVerificarClick()
{
    loadMessages();
}

void TfrmMsgRegraFisc::ControlaBotoes()
{
    const RecordSet *messages = padraoSet();
    // While a row is in edit, none of these actions may start; changing, deleting and searching
    // also need at least one row.
    const bool busy = messages && messages->isEditing();
    const bool any = messages && messages->isActive() && !messages->isEmpty();
    mnuIncluir->setEnabled(!busy);
    for (QAction *item : {mnuAlterar, mnuExcluir, mnuProcurar})
        item->setEnabled(!busy && any);
    mnuVerificar->setEnabled(false);
}
