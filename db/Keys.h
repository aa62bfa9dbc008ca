#pragma once

#include "server/database/Connection.h"

#include <QString>

namespace db {

// Names of the server-assigned sequences in CHAVESEQ.
namespace keys {
inline QString ruleCode()
{
    return QStringLiteral("CDREGRAFISC");
}
inline QString detailSequence()
{
    return QStringLiteral("NRSEQDADOSFISC");
}
inline QString bindingNumber()
{
    return QStringLiteral("NRVINCFISCREGRA");
}
inline QString messageNumber()
{
    return QStringLiteral("NRMENSREGRAFISC");
}
}  // namespace keys

// The next number of a sequence, taken inside the caller's transaction: the row lock the
// update takes keeps two servers from handing out the same number, and a rolled-back
// request gives its number back. A sequence seen for the first time starts at 1.
qint64 nextKey(sql::Connection &db, const QString &name);

// Raises a sequence so that its next number is above value (after loading rows whose
// numbers were not taken from it, such as the demo data).
void raiseKey(sql::Connection &db, const QString &name, qint64 value);

// A number as the ten-digit, zero-padded text the code fields hold.
QString tenDigits(qint64 number);

}  // namespace db
