#pragma once

#include "frame/wire/Packet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace server {

// The lists the server keeps in memory, ready to send: reference tables that change seldom
// and are always answered whole. Each one's tables must be watched by the change counter
// (db/ListVersion.h), which tells the cache (ListCache.h) when its copies are old.
enum class ConstantList {
    LegalFrameworkIpi,  // ENQLEGALIPI
    Cest,               // CEST
    FiscalBenefit,      // BENEFFISCAL
    TaxClassification,  // CLASSTRIB
    Ncm,                // CLASFISC and its TIPI exceptions CLASFISCEX (getClassFisc)
};

struct ConstantListDef
{
    ConstantList id;
    QStringList tables;  // what it is read from
    QString sql;         // the whole list, in the order it is answered
    QList<frame::FieldDef> fields;
};

// Every list, in the order of ConstantList.
const QList<ConstantListDef> &constantLists();

// The NCM rows, base codes and TIPI exceptions, as a subquery with the columns
// CDCLASFISC, CDEXTIPI ("" for a base code) and DSCLASFISC, and the fields they are
// answered with (CDCLASFISC string(10), DSCLASFISC string(50), as the screen declares them).
QString ncmRowsSql();
QList<frame::FieldDef> ncmFields();

}  // namespace server
