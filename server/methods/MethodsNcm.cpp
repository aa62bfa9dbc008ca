#include "server/errors/Errors.h"
#include "server/lists/ConstantLists.h"
#include "server/lists/ListCache.h"
#include "server/methods/MethodsPacket.h"
#include "server/methods/MethodsRegistry.h"
#include "server/rpc/MethodContext.h"
#include "server/rpc/MethodTable.h"

// The NCM table of the screens: whole, and the codes that begin with what the user typed.

namespace server {

namespace {

constexpr qsizetype kCodeSize = 10;  // CLASFISC.CDCLASFISC

// Every NCM code, TIPI exceptions included, from the server's memory: fields CDCLASFISC
// string(10) and DSCLASFISC string(50), as the screen's NCM table declares them (the
// stored descriptions are longer and come cut to 50 characters).
frame::Value getClassFisc(MethodContext &ctx)
{
    return ctx.lists->current(ctx.db)->list(ConstantList::Ncm);
}

// The typed code without the NCM mask's points and blanks.
QString bareCode(const QString &typed)
{
    QString code = typed;
    code.remove(u'.');
    code.remove(u' ');
    return code;
}

QString checkedPrefix(const QString &typed)
{
    const QString code = bareCode(typed);
    if (code.isEmpty()) {
        throw RuleError(
            QStringLiteral("Informe ao menos o início da classificação fiscal (NCM) a pesquisar."));
    }
    if (code.size() > kCodeSize) {
        throw RuleError(QStringLiteral("A classificação fiscal (NCM) informada tem %1 "
                                       "caracteres; o código tem no máximo %2.")
                            .arg(code.size())
                            .arg(kCodeSize));
    }
    return code;
}

// The NCM rows whose code begins with the typed code (its mask's points and blanks left
// out), exceptions included, in the fields of getClassFisc. The code is compared as text,
// character by character: "%" and "_" are characters like any other, never patterns. An
// empty code, or one longer than the NCM code, is refused.
frame::Value getClassFiscIncompleta(MethodContext &ctx)
{
    const QString prefix = checkedPrefix(ctx.text(0));
    // The length is a number this method counted, not the caller's text.
    const QString sql = QStringLiteral("SELECT CDCLASFISC, DSCLASFISC FROM (") + ncmRowsSql() +
                        QStringLiteral(
                            ") n WHERE SUBSTR(CDCLASFISC, 1, %1) = ? "
                            "ORDER BY CDCLASFISC, CDEXTIPI")
                            .arg(prefix.size());
    return packetOf(ctx, sql, {prefix}, ncmFields());
}

}  // namespace

void registerNcmMethods(MethodTable &table)
{
    table.implement(u"getClassFisc", getClassFisc);
    table.implement(u"getClassFiscIncompleta", getClassFiscIncompleta);
}

}  // namespace server
