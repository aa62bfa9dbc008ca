/*
 * Guards the fiscal group rows of the current rule through the record set and grid events hooked
 * in the constructor. A group code is fitted, looked up in the registry query, compared with the
 * auxiliary list and then given its registered name. That check tolerates an empty code when the
 * column is left and refuses one before a post. The check and the search share the registry query,
 * and each reopens it with its own parameters, so its rows belong to whichever ran last.
 */
#include "rules/RuleGroupEvents.h"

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

const QString kCode = u"CDGRUPOFISC"_s;
const QString kName = u"DSGRUPOFISC"_s;

}  // namespace

RuleGroupEvents::RuleGroupEvents(Parts parts) : m_parts(parts)
{
    RecordSet::Events &events = m_parts.groups->events();
    events.beforeInsert = [this](RecordSet &) { cdsGrupoFiscalBeforeInsert(); };
    events.beforePost = [this](RecordSet &) { cdsGrupoFiscalBeforePost(); };
    events.beforeDelete = [this](RecordSet &) { cdsGrupoFiscalBeforeDelete(); };
    m_parts.grid->OnColExit = [this] { dbgGrupoFiscalColExit(); };
    m_parts.grid->OnEditButtonClick = [this] { dbgGrupoFiscalEditButtonClick(); };
}

bool RuleGroupEvents::inserting() const
{
    return m_parts.groups->dsState() == RecordSet::State::Insert;
}

void RuleGroupEvents::vd_GrupoFiscal(bool required)
{
    // The exception goes on after the focus moves, so a post that started the check is still
    // stopped.
    try {
        checkGroup(required);
    } catch (...) {
        m_parts.grid->focusField(kCode);
        throw;
    }
}

void RuleGroupEvents::openRegistry(const QString &code, const QString &all)
{
    frame::Query &registry = *m_parts.registry;
    registry.close();
    registry.paramByName(u"P_CDGRUPOFISC").setAsString(code);
    registry.paramByName(u"P_TCDGRUPOFISC").setAsString(all);
    registry.open();
}

void RuleGroupEvents::checkGroup(bool required)
{
    const frame::Messages &msg = *m_parts.messages;
    frame::Field &code = *m_parts.groups->fieldByName(kCode);
    if (frame::EmptyString(code.asString())) {
        if (required)
            frame::MensErro(msg.Msg(u"Grupo_DINF"_s), true);
        return;
    }
    // The fitted code is written back only when it differs, so the row, the registry lookup and
    // the duplicate search all use the same text.
    const QString fitted = frame::Ajusta(code.asString(), 3);
    if (fitted != code.asString())
        code.setAsString(fitted);
    openRegistry(fitted, QString());
    if (m_parts.registry->isEmpty())
        frame::MensErro(msg.Msg(u"Grupo_NCAD"_s), true);
    if (m_parts.aux->locateValue(kCode, fitted, true))
        frame::MensErro(msg.Msg(u"Grupo_JCAD"_s), true);
    m_parts.groups->fieldByName(kName)->setValue(m_parts.registry->fieldByName(kName)->value());
}

void RuleGroupEvents::cdsGrupoFiscalBeforeInsert()
{
    if (currentRuleText(*m_parts.rules, u"IDUTGRUPOFISCAL") == u"N")
        frame::MensErro(m_parts.messages->Msg(u"Inclusao_GrupFisc"_s), true);
}

void RuleGroupEvents::cdsGrupoFiscalBeforePost()
{
    vd_GrupoFiscal(true);
    // The link to the rule is filled only once the group has passed its check.
    m_parts.groups->fieldByName(u"CDREGRAFISC")->setAsString(currentRuleText(*m_parts.rules));
}

void RuleGroupEvents::cdsGrupoFiscalBeforeDelete()
{
    // The row to delete is still counted here: with two groups the delete passes, with one it is
    // refused if the rule's flag is "S".
    if (m_parts.groups->recordCount() == 1 &&
        currentRuleText(*m_parts.rules, u"IDUTGRUPOFISCAL") == u"S")
        frame::MensErro(m_parts.messages->Msg(u"Exclusao_Ult_GrupFisc"_s), true);
}

void RuleGroupEvents::dbgGrupoFiscalColExit()
{
    // Only a row being inserted is checked on leaving the column; a stored row waits for its post.
    if (inserting() && m_parts.grid->selectedField().compare(kCode, Qt::CaseInsensitive) == 0)
        vd_GrupoFiscal(false);
}

void RuleGroupEvents::dbgGrupoFiscalEditButtonClick()
{
    openRegistry(QString(), u"T"_s);
    const frame::Messages &msg = *m_parts.messages;
    const QString caption = msg.Msg(u"GrupoFiscal"_s) + u'|' + msg.Msg(u"GrupoFiscal_n_cad"_s);
    // A cancelled search returns before a row is appended, so the list stays as it was.
    if (!frame::Pesquisar(*m_parts.registrySource, caption, false, true))
        return;
    RecordSet &groups = *m_parts.groups;
    if (!inserting())
        groups.append();
    for (const QString &name : {kCode, kName})
        groups.fieldByName(name)->setValue(m_parts.registry->fieldByName(name)->value());
}

}  // namespace rules
