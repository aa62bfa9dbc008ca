/*
 * Takes the changes of a delta in order and finishes each before the next: check the new values,
 * write the row through applyDelta, carry an origin change or a delete on to the detail tables,
 * then pass the rule to deactivateChangedRule. The checks query the tables and not the rest of the
 * delta, so they depend on the earlier changes being written already. A refusal is a throw from
 * wherever it is found, and nothing here undoes the changes written before it.
 */
#include "server/methods/TaxSave.h"

#include "server/database/Sql.h"
#include "server/delta/DeltaResolver.h"
#include "server/delta/DeltaRow.h"
#include "server/errors/Errors.h"
#include "server/methods/MethodsTaxes.h"
#include "server/methods/RuleStatus.h"
#include "server/methods/TaxDetailLevels.h"
#include "server/rpc/MethodContext.h"

#include <functional>

namespace server {

namespace {

bool exists(MethodContext &ctx, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(ctx.db, sql, binds);
    return q.next();
}

// The rule's tax group; RuleError when the rule is not registered.
QString ruleGroup(MethodContext &ctx, const QString &rule)
{
    // An empty code gets its own text here, before the query could report it as not registered.
    if (rule.isEmpty())
        throw RuleError(QStringLiteral("Regra fiscal deve ser informada."));
    QSqlQuery q =
        exec(ctx.db, QStringLiteral("SELECT CDGRUPIMPOSTO FROM REGRAFISCAL WHERE CDREGRAFISC = ?"),
             {rule});
    if (!q.next())
        throw RuleError(QStringLiteral("Regra fiscal não cadastrada."));
    return q.value(0).toString();
}

// The match is exact: a lower-case "n" is refused like any other letter. The empty value is tested
// first only to give it a clearer text.
void checkOrigin(const QString &origin)
{
    if (origin.isEmpty())
        throw RuleError(QStringLiteral("Origem deve ser informada."));
    if (origin != QStringLiteral("N") && origin != QStringLiteral("E"))
        throw RuleError(
            QStringLiteral("A origem do imposto deve ser N (Nacional) ou E (Estrangeira)."));
}

// An empty flag is refused as well, since it equals neither letter.
void checkMandatoryFlag(const DeltaRow &row)
{
    const QString v = row.text("IDIMPOBRIGREGRA");
    if (v != QStringLiteral("S") && v != QStringLiteral("N"))
        throw RuleError(QStringLiteral("O indicador \"Obrigatório?\" deve ser S ou N."));
}

// Looks for a stored row with this key, so it has to run before the change itself is written, or
// it would find that very row.
void checkUnique(MethodContext &ctx, const QString &rule, const QString &tax, const QString &origin)
{
    if (exists(ctx,
               QStringLiteral("SELECT 1 FROM IMPOSTOREGRA WHERE CDREGRAFISC = ? AND "
                              "CDIMPOSTO = ? AND IDORIGEMPRODIMP = ?"),
               {rule, tax, origin}))
        throw RuleError(QStringLiteral("Imposto já cadastrado para a origem informada."));
}

// The order decides which text the user sees when several values are wrong. The group is read with
// the rule at the start but used only near the end, once the tax is known to be registered.
void checkInsert(MethodContext &ctx, const DeltaRow &row)
{
    const QString rule = row.text("CDREGRAFISC");
    const QString group = ruleGroup(ctx, rule);
    const QString tax = row.text("CDIMPOSTO");
    if (tax.isEmpty())
        throw RuleError(QStringLiteral("Imposto deve ser informado."));
    if (!exists(ctx, QStringLiteral("SELECT 1 FROM IMPOSTO WHERE CDIMPOSTO = ?"), {tax}))
        throw RuleError(QStringLiteral("Imposto não cadastrado."));
    const QString origin = row.text("IDORIGEMPRODIMP");
    checkOrigin(origin);
    checkMandatoryFlag(row);
    if (!exists(ctx,
                QStringLiteral("SELECT 1 FROM ITAGRUPIMPOSTOS WHERE CDGRUPIMPOSTO = ? AND "
                               "CDIMPOSTO = ?"),
                {group, tax}))
        throw RuleError(
            QStringLiteral("Imposto não cadastrado para o agrupamento de impostos da regra."));
    checkUnique(ctx, rule, tax, origin);
}

// With the rule and tax codes held fixed, the registration and group checks of an insert need no
// repeat; only the origin and the flag can bring in a bad value.
void checkUpdate(MethodContext &ctx, const DeltaRow &before, const DeltaRow &after)
{
    if (after.text("CDREGRAFISC") != before.text("CDREGRAFISC") ||
        after.text("CDIMPOSTO") != before.text("CDIMPOSTO"))
        throw RuleError(QStringLiteral(
            "O imposto de uma regra fiscal não pode ser trocado: exclua-o e inclua o novo."));
    const QString origin = after.text("IDORIGEMPRODIMP");
    checkOrigin(origin);
    checkMandatoryFlag(after);
    // An unchanged origin must skip this check, because the row would find itself and be refused.
    // When a tax has both an N and an E row, changing N to E is refused even if a later change of
    // the delta deletes E; with the delete first it passes.
    if (origin != before.text("IDORIGEMPRODIMP"))
        checkUnique(ctx, after.text("CDREGRAFISC"), after.text("CDIMPOSTO"), origin);
}

// The detail records of one tax and origin of a rule, at every level.
void forEachDetailTable(const std::function<void(const QString &)> &fn)
{
    for (const TaxDetailLevel *level : taxDetailLevels())
        fn(level->read.table);
}

// Finds the records by the key in the old row and gives them the new origin. The table name is put
// into the text because SQL takes no bound parameter in its place.
void moveDetails(MethodContext &ctx, const DeltaRow &before, const QString &origin)
{
    forEachDetailTable([&](const QString &table) {
        exec(ctx.db,
             QStringLiteral("UPDATE %1 SET IDORIGEMPRODIMP = ? WHERE CDREGRAFISC = ? AND "
                            "CDIMPOSTO = ? AND IDORIGEMPRODIMP = ?")
                 .arg(table),
             {origin, before.text("CDREGRAFISC"), before.text("CDIMPOSTO"),
              before.text("IDORIGEMPRODIMP")});
    });
}

void deleteDetails(MethodContext &ctx, const DeltaRow &before)
{
    // Both statements below bind these three values in this order, so their placeholders must keep
    // it.
    const QVariantList key{before.text("CDREGRAFISC"), before.text("CDIMPOSTO"),
                           before.text("IDORIGEMPRODIMP")};
    // Messages first: they are found through the sequences of the records they belong to.
    forEachDetailTable([&](const QString &table) {
        exec(ctx.db,
             QStringLiteral("DELETE FROM MENSDADOSFISC WHERE EXISTS (SELECT 1 FROM %1 d WHERE "
                            "d.CDREGRAFISC = ? AND d.CDIMPOSTO = ? AND d.IDORIGEMPRODIMP = ? "
                            "AND d.CDREGRAFISC = MENSDADOSFISC.CDREGRAFISC AND "
                            "d.CDIMPOSTO = MENSDADOSFISC.CDIMPOSTO AND "
                            "d.NRSEQDADOSFISC = MENSDADOSFISC.NRSEQDADOSFISC)")
                 .arg(table),
             key);
    });
    // A second pass, run once the messages are gone: with the detail records deleted first, the
    // EXISTS above would match nothing and the messages would stay behind.
    forEachDetailTable([&](const QString &table) {
        exec(ctx.db,
             QStringLiteral("DELETE FROM %1 WHERE CDREGRAFISC = ? AND CDIMPOSTO = ? AND "
                            "IDORIGEMPRODIMP = ?")
                 .arg(table),
             key);
    });
}

}  // namespace

void saveRuleTaxes(MethodContext &ctx, const frame::DeltaPacket &delta)
{
    for (const frame::DeltaChange &change : delta.changes) {
        // The old row is read only for updates and deletes, the new one only for inserts and
        // updates.
        const DeltaRow before(delta, change.oldRow);
        const DeltaRow after(delta, change.newRow);
        switch (change.op) {
            case frame::ChangeOp::Insert:
                checkInsert(ctx, after);
                break;
            case frame::ChangeOp::Update:
                checkUpdate(ctx, before, after);
                break;
            case frame::ChangeOp::Delete:
                break;
        }
        // A packet of one change, with the delta's own field list so that the row's values still
        // line up with their fields.
        frame::DeltaPacket one;
        one.fields = delta.fields;
        one.changes = {change};
        applyDelta(ctx, ruleTaxTableSpec(), one);
        // Runs after the row is written, so a throw from applyDelta leaves the detail records
        // untouched.
        if (change.op == frame::ChangeOp::Update &&
            after.text("IDORIGEMPRODIMP") != before.text("IDORIGEMPRODIMP"))
            moveDetails(ctx, before, after.text("IDORIGEMPRODIMP"));
        if (change.op == frame::ChangeOp::Delete)
            deleteDetails(ctx, before);
        // A delete has its rule code in the old row. The code is taken from each change, so a
        // delta that spans several rules reaches all of them.
        deactivateChangedRule(
            ctx, (change.op == frame::ChangeOp::Delete ? before : after).text("CDREGRAFISC"));
    }
}

}  // namespace server
