#pragma once

#include <QPointer>
#include <QString>

class TfrmRelVinculoFiscalRegra;

// Unit Cli_vtr80911: the binding report screen.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80911 {

struct Unit
{
    QPointer<TfrmRelVinculoFiscalRegra> frmRelVinculoFiscalRegra;
    bool boIdCriado = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaRelVinculoFiscalRegra();

}  // namespace Cli_vtr80911
