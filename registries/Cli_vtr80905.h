#pragma once

#include <QPointer>
#include <QString>

class TfrmCadFiscalFornecedor;

// Unit Cli_vtr80905: the supplier fiscal data screen and the current supplier.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80905 {

struct Unit
{
    QPointer<TfrmCadFiscalFornecedor> frmCadFiscalFornecedor;
    bool boIdCriado = false;
    QString stFornecedor;  // CDFORNECED of the current supplier
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaCadFiscalFornecedor();

}  // namespace Cli_vtr80905
