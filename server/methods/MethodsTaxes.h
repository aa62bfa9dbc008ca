#pragma once

#include "frame/wire/Packet.h"

#include <QList>

namespace server {

struct ReadColumn;
struct TableSpec;

// The fields of the client's tax list: the rule's taxes with each tax's name and usage
// flags joined from IMPOSTO and DADOSFISCIMPOSTO.
const QList<ReadColumn> &ruleTaxColumns();
QList<frame::FieldDef> ruleTaxFields();

// How the tax list is saved into IMPOSTOREGRA (the joined fields are display only).
const TableSpec &ruleTaxTableSpec();

}  // namespace server
