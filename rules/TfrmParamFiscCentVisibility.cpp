#include "rules/TfrmParamFiscCent.h"

// Which columns of a tax detail grid the current tax uses.

void TfrmParamFiscCent::visibilidade_campos(frame::DbGrid *) {}
