#pragma once

#include "frame/wire/Value.h"
#include "server/methods/ReadColumns.h"

#include <QList>
#include <QString>

namespace server {

struct MethodContext;

// One level of a rule's CFOP records (default, per NCM, per product): its table, its
// fields with the descriptions joined for display, the key of its scope and its order.
struct CfopLevel
{
    TableRead read;
    QString scopeColumn;  // CDCLASFISC, CDPRODUTO; empty at the default level
};

const CfopLevel &defaultCfopLevel();
const CfopLevel &ncmCfopLevel();
const CfopLevel &productCfopLevel();

// The CFOP records of a rule at one level; scope "T" for all, else the scope key.
frame::Value cfopPacket(MethodContext &ctx, const CfopLevel &level, const QString &rule,
                        const QString &scope);

}  // namespace server
