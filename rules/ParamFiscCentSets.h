#pragma once

#include "frame/core/FieldTable.h"

#include <span>

class QAction;
class QWidget;
class TfrmParamFiscCent;

namespace frame {
class DataSource;
class DbGrid;
class RecordSet;
}  // namespace frame

namespace paramfisccent {

// A record set of the main screen with its declared fields, as data: the layout makes
// them from this table, and a comparison with the server's answers can read it.
struct SetRow
{
    frame::RecordSet *TfrmParamFiscCent::*member;
    const char *name;
    // Empty: the fields come from elsewhere (the first load, another table, the area).
    std::span<const frame::FieldRow> fields;
};

// Every record set of the main screen but the detail levels', which their descriptors
// lay out (taxdetail/TaxDetailLevels.cpp, cfop/CfopLevels.cpp).
std::span<const SetRow> recordSets();

// The main screen's named components of one detail level, in its descriptor's order.
struct LevelMembers
{
    frame::RecordSet *TfrmParamFiscCent::*set;
    frame::RecordSet *TfrmParamFiscCent::*aux;
    frame::DataSource *TfrmParamFiscCent::*source;
    frame::DbGrid *TfrmParamFiscCent::*grid;
    QWidget *TfrmParamFiscCent::*page;
    QAction *TfrmParamFiscCent::*menuItem;
};

std::span<const LevelMembers> taxLevelMembers();   // as taxdetail::levels()
std::span<const LevelMembers> cfopLevelMembers();  // as cfop::levels()

}  // namespace paramfisccent
