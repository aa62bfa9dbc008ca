#pragma once

#include <QPointer>
#include <QString>

class TfrmAliqSimpNac;

// Unit Cli_vtr80915: the Simples Nacional rates screen.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80915 {

struct Unit
{
    QPointer<TfrmAliqSimpNac> frmAliqSimpNac;
    bool boIdCriado = false;
    bool boValida = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaAliqSimpNac();

}  // namespace Cli_vtr80915
