/*
 * Checks the free message rows of a rule and fills them from the registered messages. Before a
 * post, a row must have a text and then receives the code of the current rule. The edit button and
 * the double click share one handler, which opens the registry, lets the user choose and copies
 * the chosen text into the row.
 */
#include "rules/RuleMessageEvents.h"

#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/widgets/DbGrid.h"
#include "rules/CurrentRule.h"

namespace rules {

using namespace Qt::StringLiterals;
using frame::RecordSet;

namespace {

const QString kText = u"DSMENSREGRAFISC"_s;

}  // namespace

RuleMessageEvents::RuleMessageEvents(Parts parts) : m_parts(parts)
{
    m_parts.messages->events().beforePost = [this](RecordSet &) { cdsMensagemRegraBeforePost(); };
    m_parts.grid->OnEditButtonClick = [this] { dbgMensagemEditButtonClick(); };
    m_parts.grid->OnDblClick = [this] { dbgMensagemEditButtonClick(); };
}

void RuleMessageEvents::cdsMensagemRegraBeforePost()
{
    RecordSet &messages = *m_parts.messages;
    if (frame::EmptyString(messages.fieldByName(kText)->asString()))
        frame::MensErro(m_parts.catalogue->Msg(u"Mensagem_DINF"_s), true);
    // Set on each post, after the text check, so a saved message is tied to the rule that is
    // current at that moment.
    messages.fieldByName(u"CDREGRAFISC")->setAsString(currentRuleText(*m_parts.rules));
}

void RuleMessageEvents::dbgMensagemEditButtonClick()
{
    RecordSet &messages = *m_parts.messages;
    if (!messages.isActive())
        return;
    // An empty list has no row to edit: a new one takes the text.
    messages.editOrAppend();
    frame::Query &registry = *m_parts.registry;
    // Closed and opened again so that each search runs the query anew.
    registry.close();
    registry.open();
    if (!frame::Pesquisar_Plus(*m_parts.registrySource, m_parts.catalogue->Msg(u"Mens"_s), false,
                               true))
        return;
    // The cell's editor would write its old text back over the choice.
    m_parts.grid->cancelEditor();
    // Only the text is copied, with no link back to the registered message, so the row can be
    // edited freely afterwards.
    messages.fieldByName(kText)->setValue(registry.fieldByName(u"DSMENSAGEM")->value());
}

}  // namespace rules
