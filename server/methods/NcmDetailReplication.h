#pragma once

#include "server/methods/NcmTargets.h"

#include <QString>
#include <QStringList>

namespace server {

struct MethodContext;
struct TaxDetailLevel;

// The stored tax detail record a replication copies: its rule, tax, NCM or product and
// sequence.
struct DetailSource
{
    QString rule;
    QString tax;
    QString scopeKey;
    QString sequence;
};

// Copies the record of the NCM or product level, with its messages, to the NCM level of each
// target, under a new sequence. A target where the copy would overlap a record it already has
// (the overlap rules of the NCM level, the screen's own) is left alone and named in the
// outcome; an unregistered target refuses the whole operation. An active rule that got a copy
// is stored inactive. All in the request's transaction.
BulkOutcome replicateDetailToNcms(MethodContext &ctx, const TaxDetailLevel &source,
                                  const DetailSource &record, const QStringList &targets);

}  // namespace server
