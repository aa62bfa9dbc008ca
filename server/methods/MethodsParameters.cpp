#include "server/database/Sql.h"
#include "server/methods/MethodsPacket.h"
#include "server/methods/MethodsRegistry.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

#include <QDateTime>

// Shared tables the rule filter loads: the server's date, the standard CFOPs and the CST
// parameters.

namespace server {

namespace {

// The date comes from PARAMETROS when one is set there (a fixed date for tests and demos),
// else from the server's clock: the client dates new rules with it, not with its own.
frame::Value getParametros(MethodContext &ctx)
{
    QSqlQuery q = exec(ctx.db, QStringLiteral("SELECT DTATUAL FROM PARAMETROS"), {});
    QVariant date;
    if (q.next())
        date = cellFromSql(q.value(0), frame::FieldType::DateTime);
    if (date.isNull())
        date = QDate::currentDate().startOfDay();
    frame::DataPacket packet;
    packet.fields = {dateField("DTATUAL")};
    packet.rows = {{date}};
    return frame::Value::fromPacket(std::move(packet));
}

// The codes only: the screens check typed CFOPs against them and show their descriptions
// from the reads of the CFOP records.
frame::Value getCFOPPadrao(MethodContext &ctx)
{
    const QString code = ctx.text(0);
    QString sql = QStringLiteral("SELECT CDCFOPPADRAO FROM CFOPPADRAO");
    QVariantList binds;
    if (!isAll(code)) {
        sql += QStringLiteral(" WHERE CDCFOPPADRAO = ?");
        binds.append(code);
    }
    sql += QStringLiteral(" ORDER BY CDCFOPPADRAO");
    return packetOf(ctx, sql, binds, {textField("CDCFOPPADRAO", 10)});
}

// "T": every CST parameter; a tax code (the tax's NF-e code, or its own code when it has
// none): the CSTs of that tax.
frame::Value getParamCST(MethodContext &ctx)
{
    const QString tax = ctx.text(0);
    QString sql = QStringLiteral(
        "SELECT CDIMPOSTO, CDSITUTRIB, DSSITUTRIB, IDUTICDFISCAL1, IDUTICDFISCAL2, "
        "IDUTICDFISCAL3, IDUTIALIQQTCST, IDUTITIPCREDITO, IDUTNATURECEITA FROM PARAMCST");
    QVariantList binds;
    if (!isAll(tax)) {
        sql += QStringLiteral(" WHERE CDIMPOSTO = ?");
        binds.append(tax);
    }
    sql += QStringLiteral(" ORDER BY CDIMPOSTO, CDSITUTRIB");
    return packetOf(
        ctx, sql, binds,
        {textField("CDIMPOSTO", 2), textField("CDSITUTRIB", 3), textField("DSSITUTRIB", 255),
         textField("IDUTICDFISCAL1", 1), textField("IDUTICDFISCAL2", 1),
         textField("IDUTICDFISCAL3", 1), textField("IDUTIALIQQTCST", 1),
         textField("IDUTITIPCREDITO", 1), textField("IDUTNATURECEITA", 1)});
}

}  // namespace

void registerParameterMethods(MethodTable &table)
{
    table.implement(u"getParametros", getParametros);
    table.implement(u"getCFOPPadrao", getCFOPPadrao);
    table.implement(u"getParamCST", getParamCST);
}

}  // namespace server
