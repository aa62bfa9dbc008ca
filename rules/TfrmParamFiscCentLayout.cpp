/*
 * Builds the screen in a fixed order, record sets first, and gives the rule grid its columns.
 */
#include "rules/TfrmParamFiscCentLayout.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/widgets/DbGrid.h"

// The screen's layout: the rule grid here, the other parts in TfrmParamFiscCentLayout*.cpp.

void TfrmParamFiscCent::buildLayout()
{
    // Goes first because buildNavigator binds its labels to the data sources made here.
    paramfisccent::buildRecordSets(*this);
    auto column = [](const char *name, bool readOnly = false) {
        frame::GridColumn c;
        c.fieldName = QString::fromLatin1(name);
        c.readOnly = readOnly;
        return c;
    };
    // The active flag is read-only: activation and its withdrawal set it in code.
    dbgPadrao->setColumns({column("CDREGRAFISC"), column("NMREGRAFISC"), column("CDGRUPIMPOSTO"),
                           column("NMGRUPIMPOSTO", true), column("DTVALREGRAFISC"),
                           column("IDUTGRUPOFISCAL"), column("DSMENSREGRAFISC"),
                           column("IDATIVREGRAFISC", true)});
    paramfisccent::buildLowerArea(*this);
    paramfisccent::buildActions(*this);
    paramfisccent::buildNavigator(*this);
}
