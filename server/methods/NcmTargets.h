#pragma once

#include "frame/wire/Value.h"

#include <QString>
#include <QStringList>

namespace server {

struct MethodContext;

// The NCM codes a bulk operation was chosen for, read from the text of a multiple choice
// (frame/wire/KeyList.h) as data: each code once, in the order chosen. An empty choice is
// refused.
QStringList chosenNcmCodes(const QString &list);

// Throws RuleError naming the code when it is not in CLASFISC: the caller's transaction then
// takes back whatever the operation did before it.
void requireRegisteredNcm(MethodContext &ctx, const QString &code);

// What a bulk operation did, as its answer: a variant array
//   [0] double: records created (replication) or removed (exclusion)
//   [1] double: chosen NCMs left alone (replication: the copy would overlap a record the NCM
//       already has; exclusion: the NCM had nothing to remove)
//   [2] string: those NCMs' codes, in the KeyList form.
// The screen checks it as any answer and reads nothing else from it to go on.
struct BulkOutcome
{
    int done = 0;
    QStringList skipped;

    frame::Value toValue() const;
};

}  // namespace server
