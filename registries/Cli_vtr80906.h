#pragma once

#include <QPointer>
#include <QString>

class TfrmCadFiscCliente;

// Unit Cli_vtr80906: the customer fiscal data screen.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80906 {

struct Unit
{
    QPointer<TfrmCadFiscCliente> frmCadFiscCliente;
    bool boIdCriado = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaCadFiscalCliente();

}  // namespace Cli_vtr80906
