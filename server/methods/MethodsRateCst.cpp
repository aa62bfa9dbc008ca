#include "server/errors/Errors.h"
#include "server/methods/MethodsPacket.h"
#include "server/methods/MethodsRegistry.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// The rates the public tables permit for a CST of an NF-e tax code.

namespace server {

namespace {

// Rates are stored to four decimals; a rate that went through the client's arithmetic may
// differ from the typed one in its last bits, never by this much.
constexpr double kRateTolerance = 0.000001;

// The NF-e codes of IBS, CBS and the selective tax, whose CSTs have three characters; the
// others have two. The screens fit the CST to that width before they ask.
int cstWidth(const QString &nfeCode)
{
    bool ok = false;
    const int code = nfeCode.toInt(&ok);
    return ok && code >= 11 && code <= 13 ? 3 : 2;
}

void checkCodes(const QString &nfeCode, const QString &cst)
{
    if (nfeCode.size() != 2) {
        throw RuleError(QStringLiteral("O código do imposto na NF-e deve ter 2 caracteres; "
                                       "foram informados %1.")
                            .arg(nfeCode.size()));
    }
    if (const int width = cstWidth(nfeCode); cst.size() != width) {
        throw RuleError(QStringLiteral("O CST do imposto %1 da NF-e deve ter %2 caracteres; "
                                       "foram informados %3.")
                            .arg(nfeCode)
                            .arg(width)
                            .arg(cst.size()));
    }
}

// NF-e tax code (CDIMPOSTONFE); CST; and either a rate as a double, or the 32-bit integer
// 0. A rate answers the permitted rows of that code and CST whose rate equals it (to the
// sixth decimal); the integer 0 answers every permitted rate of that code and CST. An
// empty answer means the rate is not permitted. A code or CST of the wrong width is
// refused; a rate of any other kind is refused before the method runs (the method table's
// DoubleOrInt32). Fields as the screen's cdsAliquotaCSTNFe declares them: CDIMPOSTO
// string(2), CDSITUTRIBNFE string(2) (a three-character CST comes cut to two),
// VRALIQUOTA; ordered by the three.
frame::Value getAliquotaCST(MethodContext &ctx)
{
    const QString nfeCode = ctx.text(0);
    const QString cst = ctx.text(1);
    checkCodes(nfeCode, cst);
    QString sql = QStringLiteral(
        "SELECT CDIMPOSTO, CDSITUTRIBNFE, VRALIQUOTA FROM ALIQCSTNFE "
        "WHERE CDIMPOSTO = ? AND CDSITUTRIBNFE = ?");
    sql::Params binds{nfeCode, cst};
    if (!ctx.isInt32(2)) {
        const double rate = ctx.number(2);
        sql += QStringLiteral(" AND VRALIQUOTA BETWEEN ? AND ?");
        binds << rate - kRateTolerance << rate + kRateTolerance;
    }
    sql += QStringLiteral(" ORDER BY CDIMPOSTO, CDSITUTRIBNFE, VRALIQUOTA");
    return packetOf(
        ctx, sql, binds,
        {textField("CDIMPOSTO", 2), textField("CDSITUTRIBNFE", 2), numberField("VRALIQUOTA")});
}

}  // namespace

void registerRateCstMethods(MethodTable &table)
{
    table.implement(u"getAliquotaCST", getAliquotaCST);
}

}  // namespace server
