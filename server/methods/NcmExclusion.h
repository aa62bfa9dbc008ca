#pragma once

#include "server/methods/NcmTargets.h"

#include <QString>
#include <QStringList>

namespace server {

struct MethodContext;

// Removes, for each chosen NCM, the rule's NCM-level records of the tax with their messages.
// An unregistered NCM refuses the whole operation; an NCM with nothing to remove is named in
// the outcome. An active rule that lost records is stored inactive. All in the request's
// transaction.
BulkOutcome removeNcmDetails(MethodContext &ctx, const QString &rule, const QString &tax,
                             const QStringList &ncms);

// The same for the rule's NCM CFOP records and their messages.
BulkOutcome removeNcmCfops(MethodContext &ctx, const QString &rule, const QStringList &ncms);

}  // namespace server
