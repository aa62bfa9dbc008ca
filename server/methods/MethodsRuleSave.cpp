#include "server/database/Sql.h"
#include "server/delta/DeltaResolver.h"
#include "server/delta/DeltaRow.h"
#include "server/errors/Errors.h"
#include "server/methods/MethodsRule.h"
#include "server/methods/RuleStatus.h"
#include "server/rpc/MethodContext.h"
#include "server/rulecheck/RuleCheck.h"

#include <QSet>

// SetRegra: what the server refuses in a rule delta, then the delta itself, then the rows
// that hang off a deleted rule, and last the check of every rule the delta activates.

namespace server {

namespace {

bool exists(MethodContext &ctx, const QString &sql, const QString &value)
{
    QSqlQuery q = exec(ctx.db, sql, {value});
    return q.next();
}

bool isDigitsCode(const QString &code)
{
    if (code.size() > 10)
        return false;
    for (QChar c : code) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

void requireFlag(const DeltaRow &row, const char *field, const QString &label)
{
    const QString v = row.text(field);
    if (v != QStringLiteral("S") && v != QStringLiteral("N"))
        throw RuleError(QStringLiteral("O indicador \"%1\" deve ser S ou N.").arg(label));
}

// The checks the rule screen makes before a post, made again here for any caller.
void checkContents(MethodContext &ctx, const DeltaRow &row)
{
    if (row.text("NMREGRAFISC").isEmpty())
        throw RuleError(QStringLiteral("Nome da Regra deve ser informado."));
    const QString group = row.text("CDGRUPIMPOSTO");
    if (group.isEmpty())
        throw RuleError(QStringLiteral("Grupo de Impostos deve ser informado."));
    if (!exists(ctx, QStringLiteral("SELECT 1 FROM AGRUPIMPOSTOS WHERE CDGRUPIMPOSTO = ?"), group))
        throw RuleError(QStringLiteral("Grupo de Impostos não cadastrado."));
    if (!row.cell("DTVALREGRAFISC").toDateTime().isValid())
        throw RuleError(QStringLiteral("Validade deve ser informada."));
    requireFlag(row, "IDUTGRUPOFISCAL", QStringLiteral("Utiliza Grupo Fiscal?"));
    requireFlag(row, "IDATIVREGRAFISC", QStringLiteral("Ativa"));
}

void checkInsert(MethodContext &ctx, const DeltaRow &row, QSet<QString> &newCodes)
{
    const QString code = row.text("CDREGRAFISC");
    if (!code.isEmpty()) {  // an empty code is assigned by the server
        if (!isDigitsCode(code))
            throw RuleError(QStringLiteral("O código da regra fiscal deve ter até dez dígitos."));
        if (newCodes.contains(code) ||
            exists(ctx, QStringLiteral("SELECT 1 FROM REGRAFISCAL WHERE CDREGRAFISC = ?"), code))
            throw RuleError(QStringLiteral("Código de Regra já cadastrado."));
        newCodes.insert(code);
    }
    checkContents(ctx, row);
    // Activation goes through the rule check, which a rule without taxes cannot pass.
    if (row.text("IDATIVREGRAFISC") == QStringLiteral("S"))
        throw RuleError(QStringLiteral("Uma regra fiscal nova deve ser incluída inativa."));
}

void checkUpdate(MethodContext &ctx, const DeltaRow &before, const DeltaRow &after)
{
    const QString code = before.text("CDREGRAFISC");
    if (after.text("CDREGRAFISC") != code)
        throw RuleError(QStringLiteral("O código de uma regra fiscal não pode ser alterado."));
    checkContents(ctx, after);
    if (after.text("CDGRUPIMPOSTO") != before.text("CDGRUPIMPOSTO") &&
        exists(ctx, QStringLiteral("SELECT 1 FROM IMPOSTOREGRA WHERE CDREGRAFISC = ?"), code)) {
        throw RuleError(
            QStringLiteral("O agrupamento de impostos de uma regra fiscal que já "
                           "possui impostos não pode ser alterado."));
    }
}

void checkDelete(MethodContext &ctx, const DeltaRow &before)
{
    if (exists(ctx, QStringLiteral("SELECT 1 FROM VINCFISCREGRA WHERE CDREGRAFISC = ?"),
               before.text("CDREGRAFISC")))
        throw RuleError(
            QStringLiteral("Operação bloqueada. Regra Fiscal possui vínculos fiscais."));
}

struct DeltaEffects
{
    QStringList deleted;
    QStringList activated;    // turned from inactive to active
    QStringList deactivated;  // active rules whose data changed
};

// Whether an update changes what the rule applies, besides its active flag.
bool changesData(const DeltaRow &before, const DeltaRow &after)
{
    for (const char *field :
         {"NMREGRAFISC", "CDGRUPIMPOSTO", "DTVALREGRAFISC", "IDUTGRUPOFISCAL", "DSMENSREGRAFISC"}) {
        if (before.cell(field) != after.cell(field))
            return true;
    }
    return false;
}

DeltaEffects checkDelta(MethodContext &ctx, const frame::DeltaPacket &delta)
{
    QSet<QString> newCodes;
    DeltaEffects effects;
    for (const frame::DeltaChange &change : delta.changes) {
        const DeltaRow before(delta, change.oldRow);
        const DeltaRow after(delta, change.newRow);
        switch (change.op) {
            case frame::ChangeOp::Insert:
                checkInsert(ctx, after, newCodes);
                break;
            case frame::ChangeOp::Update:
                checkUpdate(ctx, before, after);
                if (before.text("IDATIVREGRAFISC") != QStringLiteral("S") &&
                    after.text("IDATIVREGRAFISC") == QStringLiteral("S"))
                    effects.activated.append(before.text("CDREGRAFISC"));
                else if (after.text("IDATIVREGRAFISC") == QStringLiteral("S") &&
                         changesData(before, after))
                    effects.deactivated.append(before.text("CDREGRAFISC"));
                break;
            case frame::ChangeOp::Delete:
                checkDelete(ctx, before);
                effects.deleted.append(before.text("CDREGRAFISC"));
                break;
        }
    }
    return effects;
}

// Run on the rule as the delta leaves it, so a change saved together with the activation
// counts; the refusal rolls the whole delta back.
void checkActivation(MethodContext &ctx, const QString &code)
{
    if (!checkRule(ctx.db, code).isEmpty())
        throw RuleError(
            QStringLiteral("A regra fiscal possui inconsistências e não pode ser ativada."));
}

// A deleted rule takes its taxes, details, CFOPs, groups, messages and rates with it.
void deleteDependants(MethodContext &ctx, const QString &code)
{
    static const char *const kTables[] = {"IMPOSTOREGRA",     "DADOSFISCPADRAO", "DADOSFISCNCM",
                                          "DADOSFISCPRODUTO", "CFOPREGRAPADRAO", "CFOPREGRANCM",
                                          "CFOPREGRAPRODUTO", "GRUPOFISCREGRA",  "MENSREGRAFISC",
                                          "MENSDADOSFISC",    "MENSCFOPREGRA",   "MENSVINCFISC",
                                          "ALIQSIMPNAC"};
    for (const char *table : kTables) {
        exec(ctx.db,
             QStringLiteral("DELETE FROM %1 WHERE CDREGRAFISC = ?").arg(QLatin1String(table)),
             {code});
    }
}

}  // namespace

frame::Value setRegra(MethodContext &ctx)
{
    const frame::DeltaPacket &delta = ctx.delta(0);
    const DeltaEffects effects = checkDelta(ctx, delta);
    const QString key = applyDelta(ctx, ruleTableSpec(), delta);
    for (const QString &code : effects.deleted)
        deleteDependants(ctx, code);
    for (const QString &code : effects.activated)
        checkActivation(ctx, code);
    for (const QString &code : effects.deactivated)
        deactivateChangedRule(ctx, code);
    return frame::Value(key);
}

}  // namespace server
