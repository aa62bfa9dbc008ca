#pragma once

#include "frame/wire/Value.h"
#include "server/methods/ReadColumns.h"

#include <QList>
#include <QString>

namespace server {

struct MethodContext;

// One level of a tax's detail records (default, per NCM, per product): its table, its
// fields with the names joined for display, the key of its scope and its order.
struct TaxDetailLevel
{
    TableRead read;
    QString scopeColumn;  // CDCLASFISC, CDPRODUTO; empty at the default level
};

const TaxDetailLevel &defaultTaxLevel();
const TaxDetailLevel &ncmTaxLevel();
const TaxDetailLevel &productTaxLevel();
const QList<const TaxDetailLevel *> &taxDetailLevels();  // in that order

// The detail records of one tax of a rule at one level. scope and origin: "T" for all,
// else the scope key (NCM or product code) and the product origin to keep.
frame::Value taxDetailPacket(MethodContext &ctx, const TaxDetailLevel &level, const QString &rule,
                             const QString &tax, const QString &scope, const QString &origin);

}  // namespace server
