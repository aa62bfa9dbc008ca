#pragma once

#include "frame/wire/Packet.h"

#include <QList>
#include <QString>

namespace server {

// The lists the server keeps in memory, ready to send: reference tables that change seldom
// and are always answered whole. Each one's table must be watched by the change counter
// (db/ListVersion.h), which tells the cache (ListCache.h) when its copies are old.
enum class ConstantList {
    LegalFrameworkIpi,  // ENQLEGALIPI
    Cest,               // CEST
    FiscalBenefit,      // BENEFFISCAL
    TaxClassification,  // CLASSTRIB
};

struct ConstantListDef
{
    ConstantList id;
    QString table;
    QString sql;  // the whole list, in the order it is answered
    QList<frame::FieldDef> fields;
};

// Every list, in the order of ConstantList.
const QList<ConstantListDef> &constantLists();

}  // namespace server
