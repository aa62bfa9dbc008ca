#pragma once

class TfrmParamFiscCent;

// The parts of the main screen's layout, one file each (TfrmParamFiscCentLayout*.cpp).
namespace paramfisccent {

void buildRecordSets(TfrmParamFiscCent &form);  // record sets, their fields, data sources
void buildLowerArea(TfrmParamFiscCent &form);   // headings, splitter, pages and grids
void buildActions(TfrmParamFiscCent &form);     // screen buttons, menus, launchers
void buildNavigator(TfrmParamFiscCent &form);   // name labels and the grids' images

}  // namespace paramfisccent
