#include "server/TokenCommands.h"

#include "server/ServerOptions.h"
#include "server/database/AccessTokenStore.h"
#include "server/database/DatabaseSetup.h"
#include "server/database/Transaction.h"
#include "server/errors/Errors.h"
#include "server/transport/AccessToken.h"

#include <QSqlDatabase>

#include <cstdio>
#include <exception>
#include <functional>

using namespace Qt::StringLiterals;

namespace server {

namespace {

void printLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Runs `change` in one write transaction on a connection of its own; empty on success,
// else why not (never the password).
QString inTransaction(const DatabaseUrl &url, const std::function<void(QSqlDatabase &)> &change)
{
    static int s_serial = 0;
    const QString name = u"fiscal-server-tokens-cli-%1"_s.arg(++s_serial);
    QString failure;
    {
        QString reason;
        if (!url.open(name, &reason)) {
            failure = reason;
        } else {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            try {
                Transaction tx(db, true);
                change(db);
                tx.commit();
            } catch (const MethodError &e) {
                failure = e.logDetail().isEmpty() ? e.message() : e.logDetail();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

int addToken(const ServerOptions &options)
{
    const QByteArray token = newAccessToken();
    const QString failure = inTransaction(options.database, [&](QSqlDatabase &db) {
        tokenstore::add(db, tokenHash(token), options.tokenUser);
    });
    if (!failure.isEmpty()) {
        printLine(stderr, u"fiscal-server: não foi possível criar o token: "_s + failure);
        return 2;
    }
    printLine(stdout,
              u"Token de acesso criado para o usuário %1. Guarde-o agora: ele não "
              u"será mostrado de novo."_s.arg(options.tokenUser));
    printLine(stdout, QString::fromLatin1(token));
    return 0;
}

int revokeTokens(const ServerOptions &options)
{
    int revoked = 0;
    const QString failure = inTransaction(options.database, [&](QSqlDatabase &db) {
        revoked = tokenstore::revoke(db, options.tokenUser);
    });
    if (!failure.isEmpty()) {
        printLine(stderr, u"fiscal-server: não foi possível revogar os tokens: "_s + failure);
        return 2;
    }
    if (revoked == 0) {
        printLine(stderr,
                  u"fiscal-server: o usuário %1 não tem token de acesso ativo; nada foi "
                  u"revogado."_s.arg(options.tokenUser));
        return 2;
    }
    printLine(stdout, u"%1 token(s) de acesso do usuário %2 revogado(s)."_s.arg(revoked).arg(
                          options.tokenUser));
    return 0;
}

}  // namespace

int runTokenCommand(const ServerOptions &options)
{
    try {
        prepareDatabase(options.database, QString());
    } catch (const std::exception &e) {
        printLine(stderr, u"fiscal-server: "_s + QString::fromUtf8(e.what()));
        return 2;
    }
    return options.command == ServerOptions::Command::AddToken ? addToken(options)
                                                               : revokeTokens(options);
}

}  // namespace server
