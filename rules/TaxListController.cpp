/*
 * Keeps the current rule's tax list and the details of its current tax in step with the server.
 * The record set's events drive most of it: a scroll fetches details with getImpostoGeral, a post
 * is checked first and then saved with SetImpostos, and a delete goes through the same save. After
 * a new row is saved the list is loaded again and put back on that row. Refusals and bad answers
 * end the action by an exception, so the order of steps decides what is left unchanged. Flags
 * carried between events tell a new row's save from others and mark a check in progress.
 */
#include "rules/TaxListController.h"

#include "rules/CurrentRule.h"
#include "rules/RuleActivation.h"
#include "rules/TaxColumnVisibility.h"
#include "rules/TaxOrigin.h"

#include "frame/core/Abort.h"
#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/Messages.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/LevelController.h"

#include <QScopedValueRollback>

#include <utility>

namespace rules {

using namespace Qt::StringLiterals;
using frame::RecordSet;
using frame::ServerCall;
using frame::Value;

namespace {

QString text(const RecordSet &set, const char16_t *field)
{
    return set.fieldByName(QStringView(field))->asString();
}

Value all()
{
    return Value(u"T"_s);
}

// Element `index` of an array answer, which must be a data packet; anything else ends the
// action. Record sets load it by column, as it was read.
const Value &packetAt(const Value &answer, int index, const frame::Messages &msg,
                      const QString &method)
{
    const QList<Value> &items = answer.toArray();
    // The size is tested first, so a short answer is refused before at() could read past its end.
    if (index >= items.size() || !items.at(index).is(Value::Kind::Packet))
        frame::MensErro(msg.Msg(u"Imposto_Resposta"_s).arg(method), true);
    return items.at(index);
}

}  // namespace

TaxListController::TaxListController(const Parts &parts, RuleActivation &activation,
                                     QObject *parent)
    : frame::ListAreaController(parts.list, parent),
      m_parts(parts),
      m_activation(activation),
      m_codeTables(parts.codeTables)
{
    // The conversions keep their own copy of the texts, so a temporary TaxOrigin is enough here.
    TaxOrigin::fromCatalogue(*m_parts.messages).attachTo(*set().fieldByName(u"IDORIGEMPRODIMP"));
    RecordSet::Events &events = set().events();
    events.afterInsert = [this](RecordSet &) { cdsImpostoAfterInsert(); };
    events.beforePost = [this](RecordSet &) { cdsImpostoBeforePost(); };
    events.afterPost = [this](RecordSet &) { cdsImpostoAfterPost(); };
    events.afterDelete = [this](RecordSet &) { cdsImpostoAfterPost(); };
    events.afterScroll = [this](RecordSet &) { cdsImpostoAfterScroll(); };
}

void TaxListController::prepareFirstActivation()
{
    for (const char16_t *name : {u"CDIMPOSTO", u"NMIMPOSTO"})
        set().fieldByName(name)->setTag(1);
}

frame::AreaState TaxListController::state() const
{
    frame::AreaState s = ListAreaController::state();
    // A tax keeps its default and product detail records.
    s.canDelete =
        s.canDelete && m_parts.levels[0]->set().isEmpty() && m_parts.levels[2]->set().isEmpty();
    return s;
}

void TaxListController::loadTaxList()
{
    const QString rule = currentRuleText(*m_parts.rules);
    const QString group = currentRuleText(*m_parts.rules, u"CDGRUPIMPOSTO");
    const QString method = u"getImpostos"_s;
    const frame::BusyScope busy(6);
    const Value answer = ServerCall::loadValue(
        *m_parts.net, method, {Value(rule), all(), Value(group), all()}, ServerCall::noBusy);
    set().loadTable(packetAt(answer, 0, *m_parts.messages, method).toTable());
    // Stored only after the load has gone through: if the call or the answer fails, the old rule
    // stays here and the next followRule tries again.
    m_taxListRule = rule;
    // An empty list scrolls nowhere: without this the detail pages would keep showing the
    // previous rule's records.
    if (set().isEmpty())
        emptyTaxDetails();
}

void TaxListController::followRule()
{
    // With the list loaded for rule 12, moving to rule 15 loads it again; a call while 12 is still
    // current costs no server call.
    if (m_taxListRule != currentRuleText(*m_parts.rules))
        loadTaxList();
}

void TaxListController::emptyTaxDetails()
{
    for (taxdetail::LevelController *level : m_parts.levels)
        level->empty();
}

void TaxListController::refuseTaxField(const QString &fieldName, const QString &key)
{
    // The column is chosen before the grid takes the focus and the message is shown, so the user
    // comes back to the field at fault. These moves can look like column exits, which is why
    // vd_Imposto raises m_validatingTax around them.
    grid().setSelectedField(fieldName);
    if (grid().isVisible())
        grid().setFocus();
    frame::MensErro(m_parts.messages->Msg(key), true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

// Checks run from cheap to costly: an empty code, the code in the lookup query, the origin, then
// the server's answer. The first that fails throws through refuseTaxField, so later ones may
// assume the earlier ones held.
void TaxListController::vd_Imposto(bool required)
{
    RecordSet &taxes = set();
    // Only a row being inserted is checked; an edit of an existing row passes straight through.
    if (taxes.dsState() != RecordSet::State::Insert)
        return;
    // The rollback restores the flag on the exceptions of refuseTaxField too, not only on a normal
    // return.
    const QScopedValueRollback validating(m_validatingTax, true);
    frame::Field *code = taxes.fieldByName(u"CDIMPOSTO");
    if (frame::EmptyString(code->asString())) {
        if (required)
            refuseTaxField(u"CDIMPOSTO"_s, u"Imposto_DINF"_s);
        return;
    }
    // The adjusted code is written back to the row, so the lookup, the server call and the saved
    // row share one form.
    code->setValue(frame::Ajusta(code->asString(), 2));
    frame::Query &lookup = *m_parts.taxLookup;
    // Closed first so that opening it runs the query again with the new parameter instead of
    // keeping the previous code's row.
    lookup.close();
    lookup.paramByName(u"P_CDIMPOSTO").setValue(code->asString());
    lookup.open();
    if (lookup.isEmpty())
        refuseTaxField(u"CDIMPOSTO"_s, u"Imposto_NCAD"_s);
    taxes.fieldByName(u"NMIMPOSTO")->setValue(lookup.fieldByName(u"NMIMPOSTO")->value());

    frame::Field *origin = taxes.fieldByName(u"IDORIGEMPRODIMP");
    // When the user just leaves the code column the origin may still be unset, so a null is
    // refused only on saving.
    if (origin->isNull() && required)
        refuseTaxField(u"IDORIGEMPRODIMP"_s, u"Origem_DINF"_s);

    const QString method = u"getImpostos"_s;
    const RecordSet &rules = *m_parts.rules;
    // The same method that loads the list is asked here for one code and origin. Element 0 holds
    // the rule's rows that already match, element 1 the tax's rows in the rule's tax group.
    const Value answer =
        ServerCall::loadValue(*m_parts.net, method,
                              {Value(text(rules, u"CDREGRAFISC")), Value(code->asString()),
                               Value(text(rules, u"CDGRUPIMPOSTO")), Value(origin->asString())},
                              6, m_parts.messages->Msg(u"Validando"_s));
    m_parts.vdImposto->loadTable(packetAt(answer, 0, *m_parts.messages, method).toTable());
    m_parts.itAgrupImpostos->loadTable(packetAt(answer, 1, *m_parts.messages, method).toTable());
    // Here an empty set is the failure, while below a filled one is. For tax 01 with origin N, no
    // group row sends the user to the code column; a group row plus an existing 01/N row sends
    // them to the origin column.
    if (m_parts.itAgrupImpostos->isEmpty())
        refuseTaxField(u"CDIMPOSTO"_s, u"Imposto_NCAD_Agrup"_s);
    if (!m_parts.vdImposto->isEmpty())
        refuseTaxField(u"IDORIGEMPRODIMP"_s, u"Imposto_JCAD_Or"_s);
}

void TaxListController::cdsImpostoAfterInsert()
{
    set().fieldByName(u"IDIMPOBRIGREGRA")->setValue(u"S"_s);
}

void TaxListController::cdsImpostoBeforePost()
{
    // A refusal throws here, before the rule code is filled in and before the post goes on.
    vd_Imposto(true);
    set().fieldByName(u"CDREGRAFISC")->setValue(text(*m_parts.rules, u"CDREGRAFISC"));
    // Noted before the post because the set has left the Insert state by the time
    // cdsImpostoAfterPost runs.
    m_taxRowInserted = set().dsState() == RecordSet::State::Insert;
}

void TaxListController::cdsImpostoAfterPost()
{
    frame::SaveRequest request;
    request.method = u"SetImpostos"_s;
    request.busyText = m_parts.messages->Msg(u"Atualizando"_s);
    // Reading the flag also clears it, so a later edit or delete is not taken for a new row even
    // if this save fails. The follow-up gets the value by copy.
    const bool inserted = std::exchange(m_taxRowInserted, false);
    request.followUps = [this, inserted](const frame::SaveOutcome &) {
        m_activation.AtualizaStatusRegra();
        // A new row knows only its code and origin; the tax's usage flags, which decide
        // the detail columns, come with the list.
        if (inserted)
            reloadTaxListAt(text(set(), u"CDIMPOSTO"), text(set(), u"IDORIGEMPRODIMP"));
    };
    ServerCall::save(*m_parts.net, set(), request);
}

// Code and origin together find the row, since the check allows the same tax once per origin. The
// caller passes copies of both texts, which stay valid while the load replaces the rows.
void TaxListController::reloadTaxListAt(const QString &tax, const QString &origin)
{
    loadTaxList();
    set().locateValues({u"CDIMPOSTO"_s, u"IDORIGEMPRODIMP"_s}, {tax, origin});
}

void TaxListController::cdsImpostoAfterScroll()
{
    const QString method = u"getImpostoGeral"_s;
    const frame::Messages &msg = *m_parts.messages;
    {
        // The inner block ends the busy indicator before the columns are shown or hidden.
        const frame::BusyScope busy(6);
        const RecordSet &taxes = set();
        const Value answer = ServerCall::loadValue(
            *m_parts.net, method,
            {Value(text(taxes, u"CDREGRAFISC")), Value(text(taxes, u"CDIMPOSTO")), all(),
             Value(text(taxes, u"IDORIGEMPRODIMP")), m_codeTables.versionArgument()},
            ServerCall::noBusy);
        // A plain string in place of an array is the server's error text and is shown as it is.
        if (answer.is(Value::Kind::String))
            frame::MensErro(answer.toString(), true);
        const QList<Value> &items = answer.toArray();
        // Element 0 is the status. With "S" the details follow; with anything else element 1, if
        // present, is the message to show. An empty array gets the catalogue's text.
        if (items.isEmpty() || items.first().toString() != u"S")
            frame::MensErro(items.size() > 1 ? items.at(1).toString()
                                             : msg.Msg(u"Imposto_Resposta"_s).arg(method),
                            true);
        loadTaxDetails(answer);
    }
    // Done after the details are in, and for each level, because the columns shown depend on the
    // tax now current.
    for (taxdetail::LevelController *level : m_parts.levels)
        visibilidade_campos(set(), level->grid(), level->desc().level);
}

// Every element is checked before any record set changes, so a bad answer keeps the
// previous tax's details whole.
void TaxListController::loadTaxDetails(const Value &answer)
{
    const QString method = u"getImpostoGeral"_s;
    const int levels = int(m_parts.levels.size());
    // Called only for the check, its result dropped. Counting starts at 1 because element 0 is the
    // status.
    for (int i = 1; i <= levels; ++i)
        packetAt(answer, i, *m_parts.messages, method);
    if (!m_codeTables.fits(answer))
        frame::MensErro(m_parts.messages->Msg(u"Imposto_Resposta"_s).arg(method), true);
    const QList<Value> &items = answer.toArray();
    // Level 0 takes element 1 and level 2 takes element 3.
    for (int i = 0; i < levels; ++i)
        m_parts.levels[i]->fill(items.at(1 + i));
    m_codeTables.take(answer);  // unchanged code tables stay as they are
}

void TaxListController::stateChanged()
{
    // Code search and origin editing are open only on a new row, the only state in which
    // vd_Imposto checks them.
    const bool inserting = isInserting();
    grid().setColumnButtonStyle(u"CDIMPOSTO", inserting ? frame::GridColumn::ButtonStyle::Ellipsis
                                                        : frame::GridColumn::ButtonStyle::None);
    grid().setColumnReadOnly(u"IDORIGEMPRODIMP", !inserting);
}

}  // namespace rules
