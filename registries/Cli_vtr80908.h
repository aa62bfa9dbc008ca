#pragma once

#include <QPointer>
#include <QString>

class TfrmDadosFiscImposto;

// Unit Cli_vtr80908: the tax fiscal data screen.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80908 {

struct Unit
{
    QPointer<TfrmDadosFiscImposto> frmDadosFiscImposto;
    bool boIdCriado = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaCadFiscalImposto();

}  // namespace Cli_vtr80908
