#include "server/methods/MethodsRule.h"

#include "db/Keys.h"
#include "db/RuleListVersion.h"
#include "server/database/DatabaseError.h"
#include "server/delta/DeltaResolver.h"
#include "server/errors/Errors.h"
#include "server/lists/KeyedListCache.h"
#include "server/methods/MethodsPacket.h"
#include "server/methods/MethodsRegistry.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

#include <limits>
#include <optional>

// The rule list: reading it, proposing the code of a new rule, and the table it saves to.

namespace server {

namespace {

constexpr qint64 kLastRuleCode = 9999999999LL;
constexpr int kCodeAttempts = 1000;

// Every rule with its tax group's name; the filters follow as " AND ..." clauses.
constexpr const char *kRuleListSql =
    "SELECT r.CDREGRAFISC, r.NMREGRAFISC, r.CDGRUPIMPOSTO, g.NMGRUPIMPOSTO, "
    "r.DTVALREGRAFISC, r.IDUTGRUPOFISCAL, r.DSMENSREGRAFISC, r.IDATIVREGRAFISC "
    "FROM REGRAFISCAL r LEFT JOIN AGRUPIMPOSTOS g ON g.CDGRUPIMPOSTO = r.CDGRUPIMPOSTO "
    "WHERE 1 = 1";

const KeyedListDef &ruleListDef()
{
    static const KeyedListDef def{
        db::ruleListVersionQuery(),
        QString::fromLatin1(kRuleListSql) + QStringLiteral(" ORDER BY r.CDREGRAFISC"), ruleFields(),
        QStringLiteral("CDREGRAFISC")};
    return def;
}

// The whole list, or a page of it, from the copy kept in memory (every rule, no tax). Empty
// when it must be read: the database has no counter, or the page starts after a code the
// list lacks, which the query compares by the database's own ordering.
std::optional<frame::Value> fromKeptList(MethodContext &ctx, const QString &after,
                                         qsizetype pageSize)
{
    if (!ctx.ruleList)
        return std::nullopt;
    const std::shared_ptr<const KeyedList> list = ctx.ruleList->current(ctx.db, ruleListDef());
    if (!list)
        return std::nullopt;
    qsizetype from = 0;
    if (!after.isEmpty()) {
        const std::optional<qsizetype> next = list->rowAfter(after);
        if (!next)
            return std::nullopt;
        from = *next;
    }
    return keptRowsResult(ctx, *list, from, pageSize);
}

// "T" and no tax: every rule; "T" and a tax: the rules that have that tax (either origin);
// a code: that rule. Both filters apply when both are given. A caller that pages the list
// (see MethodsRule.h) also sends the code after which the page starts and its size.
frame::Value getRegra(MethodContext &ctx)
{
    const QString code = ctx.text(0);
    const QString tax = ctx.text(1);
    const QString after = ctx.has(2) ? ctx.text(2) : QString();
    qsizetype pageSize = std::numeric_limits<qsizetype>::max();
    if (ctx.has(3)) {
        pageSize = ctx.int32(3);
        if (pageSize <= 0)
            throw ParamsError(QStringLiteral(
                "GetRegra: o tamanho da página (argumento 4) deve ser maior que zero."));
    }
    if (isAll(code) && tax.isEmpty()) {
        if (std::optional<frame::Value> kept = fromKeptList(ctx, after, pageSize))
            return *std::move(kept);
    }
    QString sql = QString::fromLatin1(kRuleListSql);
    sql::Params binds;
    if (!isAll(code)) {
        sql += QStringLiteral(" AND r.CDREGRAFISC = ?");
        binds.append(code);
    }
    if (!tax.isEmpty()) {
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM IMPOSTOREGRA i WHERE "
            "i.CDREGRAFISC = r.CDREGRAFISC AND i.CDIMPOSTO = ?)");
        binds.append(tax);
    }
    if (!after.isEmpty()) {
        sql += QStringLiteral(" AND r.CDREGRAFISC > ?");
        binds.append(after);
    }
    sql += QStringLiteral(" ORDER BY r.CDREGRAFISC");
    if (ctx.has(3)) {
        sql += QStringLiteral(" LIMIT ?");
        binds.append(qint64(pageSize));
    }
    return resultPacketOf(ctx, sql, binds, ruleFields());
}

bool ruleExists(MethodContext &ctx, const QString &code)
{
    return ctx.db.run(QStringLiteral("SELECT 1 FROM REGRAFISCAL WHERE CDREGRAFISC = ?"), {code})
        .next();
}

// Its failures travel inside the result: the client shows the text after "ERRO".
frame::Value getPrxCdRegraFisc(MethodContext &ctx)
{
    try {
        return frame::Value(nextFreeRuleCode(ctx));
    } catch (const MethodError &e) {
        return frame::Value(QStringLiteral("ERRO") + e.message());
    } catch (const sql::DatabaseError &) {
        return frame::Value(QStringLiteral("ERRO") + sql::DatabaseError::userText());
    }
}

}  // namespace

const QList<frame::FieldDef> &ruleFields()
{
    static const QList<frame::FieldDef> fields{
        textField("CDREGRAFISC", 10),      textField("NMREGRAFISC", 50),
        textField("CDGRUPIMPOSTO", 10),    textField("NMGRUPIMPOSTO", 30),
        dateField("DTVALREGRAFISC"),       textField("IDUTGRUPOFISCAL", 1),
        textField("DSMENSREGRAFISC", 150), textField("IDATIVREGRAFISC", 1)};
    return fields;
}

const TableSpec &ruleTableSpec()
{
    static const TableSpec table = [] {
        TableSpec s;
        s.table = QStringLiteral("REGRAFISCAL");
        for (const frame::FieldDef &f : ruleFields()) {
            const bool stored = f.name != QStringLiteral("NMGRUPIMPOSTO");
            s.columns.append({f.name, stored ? f.name : QString(), f.type});
        }
        s.keyFields = {QStringLiteral("CDREGRAFISC")};
        // A client that did not ask for a code first gets one here.
        s.generated = {
            {QStringLiteral("CDREGRAFISC"),
             [](MethodContext &ctx, const RowValues &) { return QVariant(nextFreeRuleCode(ctx)); },
             false}};
        s.returnedKey = QStringLiteral("CDREGRAFISC");
        return s;
    }();
    return table;
}

QString nextFreeRuleCode(MethodContext &ctx)
{
    for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        const qint64 number = db::nextKey(ctx.db, db::keys::ruleCode());
        if (number > kLastRuleCode)
            break;
        const QString code = db::tenDigits(number);
        if (!ruleExists(ctx, code))  // a code typed by a user may be ahead of the sequence
            return code;
    }
    throw RuleError(QStringLiteral("Não há código livre para uma nova regra fiscal."));
}

void registerRuleMethods(MethodTable &table)
{
    table.implement(u"GetRegra", getRegra);
    table.implement(u"getPrxCdRegraFisc", getPrxCdRegraFisc);
    table.implement(u"SetRegra", setRegra);
}

}  // namespace server
