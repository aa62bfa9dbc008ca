#include "db/TableDef.h"

// Who may call the server: one row per access token. Only the token's SHA-256 is kept, so
// a copy of the database gives no way in; a revoked token keeps its row with the time it
// was revoked, for whoever reads the audit later.

namespace db {

namespace {

TableDef tokenAcesso()
{
    ColumnDef user = text("NMUSUARIO", 60);
    user.notNull = true;
    ColumnDef created = date("DTCRIACAO");
    created.notNull = true;
    return {QStringLiteral("TOKENACESSO"),
            {key("DSHASHTOKEN", 64), user, created, date("DTREVOGACAO")},
            names({"DSHASHTOKEN"}),
            {{QStringLiteral("TOKENACESSO_USU"), names({"NMUSUARIO"}), false}}};
}

}  // namespace

QList<TableDef> accessTables()
{
    return {tokenAcesso()};
}

}  // namespace db
