#pragma once

#include <QPointer>
#include <QString>

class TfrmFiltroRegraFiscal;

// Unit Cli_vtr80907: the rule filter, kept hidden between launches.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80907 {

struct Unit
{
    QPointer<TfrmFiltroRegraFiscal> frmFiltroRegraFiscal;
    bool boFiltroCriado = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaFiltroRegraFiscal();

}  // namespace Cli_vtr80907
