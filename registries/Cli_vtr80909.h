#pragma once

#include <QPointer>
#include <QString>

class TfrmCSTImposto;

// Unit Cli_vtr80909: the CST per tax screen.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80909 {

struct Unit
{
    QPointer<TfrmCSTImposto> frmCSTImposto;
    bool boIdCriado = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaCSTImposto();

}  // namespace Cli_vtr80909
