/*
 * Hooks a check into the record set's beforePost event for as long as the object lives.
 */
#include "rules/NewDetailMessageCheck.h"

#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/widgets/GridRoutines.h"

namespace rules {

using namespace Qt::StringLiterals;
using frame::RecordSet;

namespace {

const QString kText = u"DSMENSAGEM"_s;

}  // namespace

NewDetailMessageCheck::NewDetailMessageCheck(Parts parts) : m_parts(std::move(parts))
{
    m_parts.messages->events().beforePost = [this](RecordSet &) { cdsMensagemBeforePost(); };
}

NewDetailMessageCheck::~NewDetailMessageCheck()
{
    // The handler captures `this`, so it must not stay behind in the record set, which has to
    // outlive this object.
    m_parts.messages->events().beforePost = nullptr;
}

void NewDetailMessageCheck::cdsMensagemBeforePost()
{
    const RecordSet &messages = *m_parts.messages;
    // Changes to an existing message are posted without this check.
    if (messages.dsState() != RecordSet::State::Insert)
        return;
    const frame::DbGrid *grid = m_parts.editorGrid ? m_parts.editorGrid() : nullptr;
    // The row's own field may not yet hold what is being typed, so an open grid takes precedence.
    const QString text =
        grid ? frame::GridText(grid, kText) : messages.fieldByName(kText)->asString();
    if (frame::EmptyString(text))
        frame::MensErro(m_parts.catalogue->Msg(u"Mens_inf"_s), true);
}

}  // namespace rules
