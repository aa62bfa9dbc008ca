#pragma once

#include "server/methods/NcmTargets.h"

#include <QString>
#include <QStringList>

namespace server {

struct MethodContext;

// Copies a rule's NCM CFOP record (its NCM and interstate flag name it), with its messages,
// to each target NCM. A target that already has the rule's record of that flag is left alone
// and named in the outcome (two records of one NCM and flag cannot stand side by side); an
// unregistered target refuses the whole operation. An active rule that got a copy is stored
// inactive. All in the request's transaction.
BulkOutcome replicateNcmCfop(MethodContext &ctx, const QString &rule, const QString &ncm,
                             const QString &interstate, const QStringList &targets);

}  // namespace server
