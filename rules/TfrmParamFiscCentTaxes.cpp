/*
 * Loads, validates and saves the taxes of the rule that is current in cdsRegra. loadTaxList fills
 * cdsImposto, and each scroll in it fetches that tax's details into three pairs of record sets. A
 * post first runs vd_Imposto, then takes the rule's code, and is sent to the server by
 * cdsImpostoAfterPost. After a saved insert the list is loaded again and the new row is found by
 * code and origin. Two members carry state between the handlers: m_validatingTax silences the
 * column exit during validation, and m_taxRowInserted tells the save that the post was an insert.
 */
#include "rules/TfrmParamFiscCent.h"

#include "rules/TaxLookupQuery.h"
#include "rules/TaxOrigin.h"

#include "frame/core/Abort.h"
#include "frame/core/DataSource.h"
#include "frame/core/Dispatch.h"
#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/NetConnection.h"
#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"

#include <QScopedValueRollback>

#include <utility>

// The taxes of the current rule: the list's layout, its loads, its validation and its
// saves. The grid's mouse and keyboard behaviour is in ...TaxGrid.cpp.

using namespace Qt::StringLiterals;
using frame::FieldType;
using frame::RecordSet;
using frame::ServerCall;
using frame::Value;

namespace {

// One row of the field table; declareTaxFields creates each as a String field of the given size,
// in this order.
struct TaxField
{
    const char16_t *name;
    int size;
    const char16_t *label;  // null: a hidden field
};

// The tax row: its code and name, the rule it belongs to and the tax's usage flags.
constexpr TaxField kTaxFields[] = {
    {u"CDIMPOSTO", 2, u"Código"},
    {u"IDIMPOBRIGREGRA", 1, u"Obrigatório?"},
    {u"NMIMPOSTO", 30, u"Nome"},
    {u"CDREGRAFISC", 10, nullptr},
    {u"SUB", 1, nullptr},
    {u"IDUTMUNIORIG", 1, nullptr},
    {u"IDUTUFORIG", 1, nullptr},
    {u"IDUTUFDEST", 1, nullptr},
    {u"IDUTFAIXVLR", 1, nullptr},
    {u"IDUTPARCDED", 1, nullptr},
    {u"ID1UTREDUBC", 1, nullptr},
    {u"IDUTREDUBC", 1, nullptr},
    {u"IDUTVLRQTDEIMPO", 1, nullptr},
    {u"IDUTCFOPREGFISC", 1, nullptr},
    {u"IDUTCSTREGFISC", 1, nullptr},
    {u"CDIMPOSTONFE", 2, u"Imposto NFE"},
    {u"IDUTRANGEMB", 1, nullptr},
    {u"IDORIGEMPRODIMP", 1, u"Origem"},
    {u"IDORGARRECAD", 1, u""},
};

void declareStrings(RecordSet &set, std::initializer_list<std::pair<const char16_t *, int>> rows)
{
    for (const auto &[name, size] : rows)
        set.addField(QString::fromUtf16(name), FieldType::String, size);
}

QString text(const RecordSet &set, const char16_t *field)
{
    return set.fieldByName(QStringView(field))->asString();
}

// Goes in the argument places where vd_Imposto gives one tax code and one origin.
Value all()
{
    return Value(u"T"_s);
}

// Element `index` of an array answer as a data packet; anything else ends the action.
const frame::DataPacket &packetAt(const Value &answer, int index, const frame::Messages &msg,
                                  const QString &method)
{
    // MensErro with true throws, so the last line is reached only with a valid index and a packet.
    // Callers keep the answer in a local while they load from the returned reference.
    const QList<Value> &items = answer.toArray();
    if (index >= items.size() || !items.at(index).is(Value::Kind::Packet))
        frame::MensErro(msg.Msg(u"Imposto_Resposta"_s).arg(method), true);
    return items.at(index).toPacket();
}

}  // namespace

void TfrmParamFiscCent::declareTaxFields()
{
    for (const TaxField &row : kTaxFields) {
        frame::Field *field =
            cdsImposto->addField(QString::fromUtf16(row.name), FieldType::String, row.size);
        if (row.label)
            field->setDisplayLabel(QString::fromUtf16(row.label));
        else
            field->setVisible(false);
    }
    // The mask and the origin's texts can be attached only now, because the loop above creates the
    // fields.
    cdsImposto->fieldByName(u"CDIMPOSTO")->setEditMask(u"99;0; "_s);
    rules::TaxOrigin::fromCatalogue(msgPadrao).attachTo(
        *cdsImposto->fieldByName(u"IDORIGEMPRODIMP"));

    // These two sets hold only the server's answers to vd_Imposto, so they get just the fields
    // those answers need.
    declareStrings(
        *cdsVdImposto,
        {{u"CDIMPOSTO", 2}, {u"NMIMPOSTO", 30}, {u"CDREGRAFISC", 10}, {u"IDORIGEMPRODIMP", 1}});
    declareStrings(*cdsItAgrupImpostos, {{u"CDGRUPIMPOSTO", 10}, {u"CDIMPOSTO", 2}});
}

// The order counts: the fields are declared before anything looks them up, and the tax search is
// made before the grid whose events use it.
void TfrmParamFiscCent::wireTaxes()
{
    declareTaxFields();
    m_codeTables.emplace(
        std::array{cdsEnqLegalIPI, cdsCodEspSubTrib, cdsCodBenefFiscal, cdsCodClassTrib});
    qryPesqImposto = rules::createTaxLookup(this);
    dtsPesqImposto = new frame::DataSource(u"dtsPesqImposto"_s, this);
    dtsPesqImposto->setDataSet(&qryPesqImposto->recordSet());

    RecordSet::Events &events = cdsImposto->events();
    events.afterInsert = [this](RecordSet &) { cdsImpostoAfterInsert(); };
    events.beforePost = [this](RecordSet &) { cdsImpostoBeforePost(); };
    events.afterPost = [this](RecordSet &) { cdsImpostoAfterPost(); };
    // A delete is saved in the same way as a post. No insert was noted for it, so the list is not
    // loaded again.
    events.afterDelete = [this](RecordSet &) { cdsImpostoAfterPost(); };
    events.afterScroll = [this](RecordSet &) { cdsImpostoAfterScroll(); };
    connect(dtsImposto, &frame::DataSource::stateChanged, this,
            frame::guard(u"dtsImpostoStateChange"_s, [this] { dtsImpostoStateChange(); }));
    wireTaxGrid();
}

// Without a current rule the call is still made, with empty rule and group codes. The busy scope
// here covers the call, which is why loadValue gets noBusy.
void TfrmParamFiscCent::loadTaxList()
{
    const bool noRule = cdsRegra->isEmpty();
    const QString rule = noRule ? QString() : text(*cdsRegra, u"CDREGRAFISC");
    const QString group = noRule ? QString() : text(*cdsRegra, u"CDGRUPIMPOSTO");
    const QString method = u"getImpostos"_s;
    const frame::BusyScope busy(6);
    const Value answer = ServerCall::loadValue(
        *netParamFiscCent, method, {Value(rule), all(), Value(group), all()}, ServerCall::noBusy);
    // packetAt runs before loadPacket, so a malformed answer throws while the old list and
    // m_taxListRule still match each other.
    cdsImposto->loadPacket(packetAt(answer, 0, msgPadrao, method));
    m_taxListRule = rule;
    // An empty list scrolls nowhere: without this the detail pages would keep showing the
    // previous rule's records.
    if (cdsImposto->isEmpty())
        emptyTaxDetails();
}

// Clears the three detail sets together with their auxiliary copies, the same pairs that
// loadTaxDetails fills.
void TfrmParamFiscCent::emptyTaxDetails()
{
    for (RecordSet *set : {cdsImpostoPadrao, cdsAuxImpostoPadrao, cdsImpostoNCM, cdsAuxImpostoNCM,
                           cdsImpostoProduto, cdsAuxProdutoImposto})
        set->createEmpty();
}

// Selects the refused column, then shows the message, which ends the action by throwing. The
// selection has to move first, as nothing after MensErro runs. The column exit this may cause is
// ignored, because vd_Imposto holds m_validatingTax.
void TfrmParamFiscCent::refuseTaxField(const QString &fieldName, const QString &key)
{
    dbgImposto->setSelectedField(fieldName);
    if (dbgImposto->isVisible())
        dbgImposto->setFocus();
    frame::MensErro(msgPadrao.Msg(key), true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

// Validates a new row in steps: code given, code known to the tax search, origin given, then the
// server's check against the rule and its tax group. Rows that are only being edited are not
// checked. With required false, as on column exit, a missing code ends the check quietly and a
// missing origin is passed over, but a code that was typed is still checked in full. Each refusal
// throws, so a caller that gets control back may go on.
void TfrmParamFiscCent::vd_Imposto(bool required)
{
    if (cdsImposto->dsState() != RecordSet::State::Insert)
        return;
    // The rollback restores the flag when a refusal throws too; otherwise later column exits would
    // go unchecked.
    const QScopedValueRollback validating(m_validatingTax, true);
    frame::Field *code = cdsImposto->fieldByName(u"CDIMPOSTO");
    if (frame::EmptyString(code->asString())) {
        if (required)
            refuseTaxField(u"CDIMPOSTO"_s, u"Imposto_DINF"_s);
        return;
    }
    // The code is rewritten in the row itself, so the search, the server call and the stored row
    // all use the same form.
    code->setValue(frame::Ajusta(code->asString(), 2));
    qryPesqImposto->close();
    qryPesqImposto->paramByName(u"P_CDIMPOSTO").setValue(code->asString());
    qryPesqImposto->open();
    if (qryPesqImposto->isEmpty())
        refuseTaxField(u"CDIMPOSTO"_s, u"Imposto_NCAD"_s);
    cdsImposto->fieldByName(u"NMIMPOSTO")
        ->setValue(qryPesqImposto->fieldByName(u"NMIMPOSTO")->value());

    frame::Field *origin = cdsImposto->fieldByName(u"IDORIGEMPRODIMP");
    if (origin->isNull() && required)
        refuseTaxField(u"IDORIGEMPRODIMP"_s, u"Origem_DINF"_s);

    const QString method = u"getImpostos"_s;
    const Value answer =
        ServerCall::loadValue(*netParamFiscCent, method,
                              {Value(text(*cdsRegra, u"CDREGRAFISC")), Value(code->asString()),
                               Value(text(*cdsRegra, u"CDGRUPIMPOSTO")), Value(origin->asString())},
                              6, msgPadrao.Msg(u"Validando"_s));
    // Element 0 holds taxes the rule already has for this code and origin, element 1 the matching
    // entries of its tax group. So no row in element 1 refuses the code, while a row in element 0
    // refuses the origin. The group is tested first.
    cdsVdImposto->loadPacket(packetAt(answer, 0, msgPadrao, method));
    cdsItAgrupImpostos->loadPacket(packetAt(answer, 1, msgPadrao, method));
    if (cdsItAgrupImpostos->isEmpty())
        refuseTaxField(u"CDIMPOSTO"_s, u"Imposto_NCAD_Agrup"_s);
    if (!cdsVdImposto->isEmpty())
        refuseTaxField(u"IDORIGEMPRODIMP"_s, u"Imposto_JCAD_Or"_s);
}

void TfrmParamFiscCent::cdsImpostoAfterInsert()
{
    cdsImposto->fieldByName(u"IDIMPOBRIGREGRA")->setValue(u"S"_s);
}

void TfrmParamFiscCent::cdsImpostoBeforePost()
{
    // Validation comes first because its exception stops the post; a refused row then leaves the
    // rule code and the insert flag untouched.
    vd_Imposto(true);
    cdsImposto->fieldByName(u"CDREGRAFISC")->setValue(text(*cdsRegra, u"CDREGRAFISC"));
    // Noted before the post because the row has left the insert state by the time
    // cdsImpostoAfterPost runs.
    m_taxRowInserted = cdsImposto->dsState() == RecordSet::State::Insert;
}

void TfrmParamFiscCent::cdsImpostoAfterPost()
{
    frame::SaveRequest request;
    request.method = u"SetImpostos"_s;
    request.busyText = msgPadrao.Msg(u"Atualizando"_s);
    // Read and reset in one step, so that a later edit or delete does not count as an insert. The
    // follow-up gets its own copy of the value.
    const bool inserted = std::exchange(m_taxRowInserted, false);
    request.followUps = [this, inserted](const frame::SaveOutcome &) {
        AtualizaStatusRegra();
        // A new row knows only its code and origin; the tax's usage flags, which decide
        // the detail columns, come with the list.
        if (inserted)
            reloadTaxListAt(text(*cdsImposto, u"CDIMPOSTO"), text(*cdsImposto, u"IDORIGEMPRODIMP"));
    };
    ServerCall::save(*netParamFiscCent, *cdsImposto, request);
}

// The keys must be copies of the row's text, since loadTaxList replaces that row. Both are needed
// to find it: if tax 01 is listed under two origins, the code alone could stop at the wrong one.
void TfrmParamFiscCent::reloadTaxListAt(const QString &tax, const QString &origin)
{
    loadTaxList();
    cdsImposto->locateValues({u"CDIMPOSTO"_s, u"IDORIGEMPRODIMP"_s}, {tax, origin});
}

// Fetches the details of the tax just reached. A plain string answer is an error text. Otherwise
// the answer is an array whose first element must be "S"; with "N" and a text, that text is shown,
// and with "N" alone the general message is. Both error paths throw, so loadTaxDetails sees only
// accepted answers.
void TfrmParamFiscCent::cdsImpostoAfterScroll()
{
    const QString method = u"getImpostoGeral"_s;
    {
        const frame::BusyScope busy(6);
        const Value answer = ServerCall::loadValue(
            *netParamFiscCent, method,
            {Value(text(*cdsImposto, u"CDREGRAFISC")), Value(text(*cdsImposto, u"CDIMPOSTO")),
             all(), Value(text(*cdsImposto, u"IDORIGEMPRODIMP")), m_codeTables->versionArgument()},
            ServerCall::noBusy);
        if (answer.is(Value::Kind::String))
            frame::MensErro(answer.toString(), true);
        const QList<Value> &items = answer.toArray();
        if (items.isEmpty() || items.first().toString() != u"S")
            frame::MensErro(items.size() > 1 ? items.at(1).toString()
                                             : msgPadrao.Msg(u"Imposto_Resposta"_s).arg(method),
                            true);
        loadTaxDetails(answer);
    }
    visibilidade_campos(dbgImpostoPadrao);
    visibilidade_campos(dbgNCM);
    visibilidade_campos(dbgImpostoProduto);
}

// Every element is checked before any record set changes, so a bad answer keeps the
// previous tax's details whole.
void TfrmParamFiscCent::loadTaxDetails(const Value &answer)
{
    const QString method = u"getImpostoGeral"_s;
    struct Target
    {
        RecordSet *set;
        RecordSet *aux;
    };
    // Element 0 of the answer is the status, so the packets start at 1: element 1 fills
    // targets[0], element 2 targets[1] and element 3 targets[2]. Reordering this table would put
    // details on the wrong page.
    const Target targets[] = {
        {cdsImpostoPadrao, cdsAuxImpostoPadrao},
        {cdsImpostoNCM, cdsAuxImpostoNCM},
        {cdsImpostoProduto, cdsAuxProdutoImposto},
    };
    const int count = int(std::size(targets));
    // The results are dropped; the call is made for the exception it throws on a missing or wrong
    // element.
    for (int i = 1; i <= count; ++i)
        packetAt(answer, i, msgPadrao, method);
    if (!m_codeTables->fits(answer))
        frame::MensErro(msgPadrao.Msg(u"Imposto_Resposta"_s).arg(method), true);
    for (int i = 1; i <= count; ++i) {
        const Target &target = targets[i - 1];
        target.set->loadPacket(answer.toArray().at(i).toPacket());
        // The auxiliary set is loaded from the main set, so the main set must be loaded first.
        if (target.aux)
            target.aux->loadPacket(target.set->data());
    }
    m_codeTables->take(answer);  // unchanged code tables stay as they are
}

void TfrmParamFiscCent::dtsImpostoStateChange()
{
    Controle_Botoes();
    Controle_Pagina();
    // The code's search button and the origin's editor are offered only on a new row. The origin
    // of a stored tax can still be changed by key, through typeTaxOrigin.
    const bool inserting = cdsImposto->dsState() == RecordSet::State::Insert;
    dbgImposto->setColumnButtonStyle(u"CDIMPOSTO", inserting
                                                       ? frame::GridColumn::ButtonStyle::Ellipsis
                                                       : frame::GridColumn::ButtonStyle::None);
    dbgImposto->setColumnReadOnly(u"IDORIGEMPRODIMP", !inserting);
}
