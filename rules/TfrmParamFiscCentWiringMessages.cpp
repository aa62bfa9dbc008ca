#include "rules/ParamFiscCentControllers.h"
#include "rules/TfrmParamFiscCent.h"

#include "copyexport/Cli_vtr80914.h"
#include "copyexport/TfrmMsgRegraFisc.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/GridRoutines.h"

// The message editor edits this screen's message rows for the record current in a detail
// grid; each tax detail and CFOP grid opens it from its message column (its lookups, wired
// with the grids).

void TfrmParamFiscCent::wireMessageEditor()
{
    Cli_vtr80914::unit().host = MessageHost{
        .net = netParamFiscCent,
        .messages = cdsMensagem,
        .registered = qryMensagem,
        .catalogue = &msgPadrao,
        .detailSet =
            [this](const char *name) { return findChild<frame::RecordSet *>(QLatin1String(name)); },
        .refreshGrids =
            [this] {
                for (frame::DbGrid *grid : {dbgImpostoPadrao, dbgNCM, dbgImpostoProduto,
                                            dbgPadraoCFOP, dbgNCMCFOP, dbgCFOP})
                    frame::RefreshGrid(grid);
            }};
    // A new message row's text is checked here, in the editor's grid.
    m_controllers->detailMessageCheck = std::make_unique<rules::NewDetailMessageCheck>(
        rules::NewDetailMessageCheck::Parts{.messages = cdsMensagem,
                                            .catalogue = &msgPadrao,
                                            .editorGrid = []() -> const frame::DbGrid * {
                                                const TfrmMsgRegraFisc *editor =
                                                    Cli_vtr80914::unit().frmMsgRegraFisc;
                                                return editor ? editor->dbgPadrao : nullptr;
                                            }});
}

void TfrmParamFiscCent::unwireMessageEditor()
{
    // An editor opened by another screen of the package finds no main screen to edit.
    Cli_vtr80914::unit().host = MessageHost();
}
