#pragma once

#include <QPointer>
#include <QString>

class TfrmVerificaRegraFiscal;

// Unit Cli_vtr80902: the rule verification screen.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80902 {

struct Unit
{
    QPointer<TfrmVerificaRegraFiscal> frmVerificaRegraFiscal;
    bool boIdCriado = false;
    bool boVazio = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaVerifRegraFiscal();

}  // namespace Cli_vtr80902
