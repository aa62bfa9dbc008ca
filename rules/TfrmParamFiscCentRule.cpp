/*
 * Guards and saves the rule list. wireRuleEditing attaches handlers to the events of cdsRegra: a
 * new record gets a code from the server and default flags, a post runs the vd_ checks and is then
 * saved, and a delete is refused while the rule has links. The vd_ methods are also called by the
 * grid when a column is left, with required false, so that an empty cell is accepted there and
 * refused only at post. A failed check ends in refuseRuleField, which moves to the cell, shows the
 * message and throws, and this stops the operation under way.
 */
#include "rules/TfrmParamFiscCent.h"

#include "rules/Cli_vtr80900.h"
#include "rules/ErrorListTexts.h"

#include "frame/core/Abort.h"
#include "frame/core/CheckResultServ.h"
#include "frame/core/FieldTable.h"
#include "frame/core/MensErro.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/DbGrid.h"

#include <QScopeGuard>

#include <algorithm>

// Editing a rule: its code, the checks before post and delete, the saves.

using frame::RecordSet;

namespace {

constexpr frame::FieldType S = frame::FieldType::String;

// Shared by the search list and the lookup set that checks a typed group, as both are filled by
// the same server method.
constexpr frame::FieldRow kTaxGroup[] = {{u"CDGRUPIMPOSTO", S, 10, u"Código"},
                                         {u"NMGRUPIMPOSTO", S, 30, u"Nome"}};

frame::Field &fieldOf(RecordSet *set, QStringView name)
{
    return *set->fieldByName(name);
}

// The rule list's own layout, for the uniqueness lookup of a typed code.
void copyLayout(const RecordSet &from, RecordSet &to)
{
    // Hidden and calculated fields are left out, so the lookup set holds just the visible data
    // columns with their labels.
    for (const frame::Field *field : from.fields()) {
        if (field->isHidden() || field->isCalculated())
            continue;
        to.addField(field->fieldName(), field->type(), field->size())
            ->setDisplayLabel(field->displayLabel());
    }
}

}  // namespace

void TfrmParamFiscCent::wireRuleEditing()
{
    // Reads the fields of cdsRegra, so these must be declared before this method runs.
    copyLayout(*cdsRegra, *cdsVdRegra);
    frame::declareFields(*cdsAgrupImpostos, kTaxGroup);
    frame::declareFields(*cdsVdAgrupImpostos, kTaxGroup);
    errorlist::declareErrorList(*cdsConsultaErroRegraFiscal, msgPadrao);

    fieldOf(cdsRegra, u"DTVALREGRAFISC")
        .setInputConversion([](frame::Field &field, const QString &text) {
            // An emptied date cell can still deliver the mask's separators. For example "  /  /  "
            // holds no digit and clears the field to null, which vd_Validade then recognises as
            // missing; a text with at least one digit goes to the date parser.
            const bool anyDigit = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
            if (!anyDigit)
                field.clear();
            else
                frame::DateSetText(field, text);
        });

    RecordSet::Events &events = cdsRegra->events();
    events.onNewRecord = [this](RecordSet &) { cdsRegraNewRecord(); };
    events.afterInsert = [this](RecordSet &) { cdsRegraAfterInsert(); };
    events.beforeEdit = [this](RecordSet &) { cdsRegraBeforeEdit(); };
    events.beforePost = [this](RecordSet &) { cdsRegraBeforePost(); };
    events.afterPost = [this](RecordSet &) { cdsRegraAfterPost(); };
    events.beforeDelete = [this](RecordSet &) { cdsRegraBeforeDelete(); };
    events.afterDelete = [this](RecordSet &) { cdsRegraAfterDelete(); };
    events.beforeScroll = [this](RecordSet &) { cdsRegraBeforeScroll(); };
    wireRuleGrid();
}

bool TfrmParamFiscCent::ruleListEditing() const
{
    const RecordSet::State state = cdsRegra->dsState();
    return state == RecordSet::State::Edit || state == RecordSet::State::Insert;
}

void TfrmParamFiscCent::refuseRuleField(const QString &fieldName, const QString &key)
{
    {
        // The column left on the way is not checked: this message is the one that counts.
        m_focusingRuleField = true;
        // The inner block ends before the message is shown, so the flag is already down by then,
        // and it is also reset if the focus change throws.
        const auto done = qScopeGuard([this] { m_focusingRuleField = false; });
        dbgPadrao->setFocus();
        dbgPadrao->setSelectedField(fieldName);
    }
    frame::MensErro(msgPadrao.Msg(key), true);
    throw frame::SilentAbort();  // not reached: MensErro with abort throws
}

// Checks the code of a rule being inserted: present if required, cut to its form, and not yet in
// use. An existing rule is skipped, since the lookup would find the rule itself.
void TfrmParamFiscCent::vd_Regra(bool required)
{
    if (cdsRegra->dsState() != RecordSet::State::Insert)
        return;
    frame::Field &code = fieldOf(cdsRegra, u"CDREGRAFISC");
    if (frame::EmptyString(code.asString())) {
        if (required)
            refuseRuleField(code.fieldName(), QStringLiteral("Regra_DINF"));
        return;
    }
    // The fitted text is written back only when it differs, so an already fitted code does not
    // touch the field. The lookup uses the fitted text in both cases.
    const QString fitted = frame::Ajusta(code.asString(), 10);
    if (fitted != code.asString())
        code.setAsString(fitted);
    frame::ServerCall::loadInto(*netParamFiscCent, *cdsVdRegra, QStringLiteral("GetRegra"),
                                {frame::Value(fitted), frame::Value(QString())}, 6,
                                msgPadrao.Msg(QStringLiteral("Validando")));
    // Here a row found is the failure: the code is taken. vd_AgrupImpostos uses the opposite test.
    if (!cdsVdRegra->isEmpty())
        refuseRuleField(code.fieldName(), QStringLiteral("Regra_JCAD"));
}

void TfrmParamFiscCent::vd_nmRegra()
{
    if (frame::EmptyString(fieldOf(cdsRegra, u"NMREGRAFISC").asString()))
        refuseRuleField(QStringLiteral("NMREGRAFISC"), QStringLiteral("NMREGRA_DINF"));
}

void TfrmParamFiscCent::vd_AgrupImpostos(bool required)
{
    // Outside edit and insert there is nothing to check, and the assignments below need a row that
    // is open for changes.
    if (!ruleListEditing())
        return;
    frame::Field &group = fieldOf(cdsRegra, u"CDGRUPIMPOSTO");
    if (frame::EmptyString(group.asString())) {
        if (required)
            refuseRuleField(group.fieldName(), QStringLiteral("GrupoImp_DINF"));
        return;
    }
    const QString fitted = frame::Ajusta(group.asString(), 10);
    if (fitted != group.asString())
        group.setAsString(fitted);
    frame::ServerCall::loadInto(*netParamFiscCent, *cdsVdAgrupImpostos,
                                QStringLiteral("GetAgrupImpostos"), {frame::Value(fitted)}, 6,
                                msgPadrao.Msg(QStringLiteral("Validando")));
    // No row means the group does not exist.
    if (cdsVdAgrupImpostos->isEmpty())
        refuseRuleField(group.fieldName(), QStringLiteral("GrupoImp_NCAD"));
    // The name follows the code, so a typed code never stays beside the name of the former group.
    fieldOf(cdsRegra, u"NMGRUPIMPOSTO")
        .setValue(fieldOf(cdsVdAgrupImpostos, u"NMGRUPIMPOSTO").value());
}

void TfrmParamFiscCent::vd_Validade(bool required)
{
    if (required && fieldOf(cdsRegra, u"DTVALREGRAFISC").isNull())
        refuseRuleField(QStringLiteral("DTVALREGRAFISC"), QStringLiteral("Validade_DINF"));
}

void TfrmParamFiscCent::cdsRegraNewRecord()
{
    // Not checked first: an "ERRO" text carries the server's message after the prefix.
    const frame::ServerResult result = netParamFiscCent->call(QStringLiteral("getPrxCdRegraFisc"));
    if (result.isError)
        frame::CheckResultServ(result, true, frame::CheckValue);
    const QString code = result.value.toString();
    if (code.startsWith(u"ERRO")) {
        // The prefix has four characters, so "ERROSem acesso" is reported as "Sem acesso".
        frame::CheckResultServ(frame::ServerResult::error(1, code.mid(4)), true, frame::CheckValue);
        // Keeps the error text out of the code field.
        return;
    }
    fieldOf(cdsRegra, u"CDREGRAFISC").setAsString(code);
}

void TfrmParamFiscCent::cdsRegraAfterInsert()
{
    // A new rule starts inactive and without fiscal groups. Both flags hold "S" or "N", and the
    // grid draws no box for other values.
    fieldOf(cdsRegra, u"IDATIVREGRAFISC").setAsString(QStringLiteral("N"));
    fieldOf(cdsRegra, u"IDUTGRUPOFISCAL").setAsString(QStringLiteral("N"));
}

void TfrmParamFiscCent::cdsRegraBeforeEdit()
{
    // Kept for cdsRegraBeforePost, which compares it with the value about to be posted.
    m_grupoFiscalAntes = fieldOf(cdsRegra, u"IDUTGRUPOFISCAL").asString();
}

void TfrmParamFiscCent::cdsRegraBeforePost()
{
    // The first check that fails throws, so the user gets one message at a time and the later
    // server lookup is spared.
    vd_Regra(true);
    vd_nmRegra();
    vd_AgrupImpostos(true);
    vd_Validade(true);
    // Asks only when an existing rule that is still active gets another group flag. For example
    // "N" changed to "S" on an active rule asks; the same change on an inactive rule does not, nor
    // does an insert. Deactivating does not ask either, because IDATIVREGRAFISC already reads "N"
    // here.
    const bool changesActiveRule =
        cdsRegra->dsState() == RecordSet::State::Edit &&
        fieldOf(cdsRegra, u"IDATIVREGRAFISC").asString() == u"S" &&
        fieldOf(cdsRegra, u"IDUTGRUPOFISCAL").asString() != m_grupoFiscalAntes;
    if (changesActiveRule &&
        msgPadrao.ShowMsg(QStringLiteral("CONF_RegraInativa"), frame::MsgType::Confirmation,
                          frame::MsgButtons::YesNo) != frame::MsgResult::Yes)
        throw frame::SilentAbort();
}

void TfrmParamFiscCent::cdsRegraAfterPost()
{
    frame::SaveRequest request;
    request.method = QStringLiteral("SetRegra");
    request.busyText = msgPadrao.Msg(QStringLiteral("Atualizando"));
    // Work handed to the save as a follow-up. The status is refreshed unless boAtvivaRegra is set
    // in the shared unit, and then the scroll handler reloads the visible detail page for the
    // saved rule.
    request.followUps = [this](const frame::SaveOutcome &) {
        if (!Cli_vtr80900::unit().boAtvivaRegra)
            AtualizaStatusRegra();
        cdsRegraAfterScroll();
    };
    frame::ServerCall::save(*netParamFiscCent, *cdsRegra, request);
}

void TfrmParamFiscCent::cdsRegraBeforeDelete()
{
    // Must happen before the delete, while the row still supplies its code. One linked row is
    // enough to refuse, and MensErro with abort throws, which stops the delete.
    frame::ServerCall::loadInto(*netParamFiscCent, *cdsVinculoFiscal,
                                QStringLiteral("getVinculoFisRegra"),
                                {frame::Value(fieldOf(cdsRegra, u"CDREGRAFISC").asString())}, 1);
    if (!cdsVinculoFiscal->isEmpty())
        frame::MensErro(msgPadrao.Msg(QStringLiteral("Regra_Possui_Vinculo")), true);
}

void TfrmParamFiscCent::cdsRegraAfterDelete()
{
    frame::SaveRequest request;
    // Deletions go through the same server method as inserts and edits, but have no follow-up.
    request.method = QStringLiteral("SetRegra");
    request.busyText = msgPadrao.Msg(QStringLiteral("Atualizando"));
    frame::ServerCall::save(*netParamFiscCent, *cdsRegra, request);
}
