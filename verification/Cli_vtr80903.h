#pragma once

#include <QPointer>
#include <QString>

class TfrmPreviaRegraFiscal;

// Unit Cli_vtr80903: the rule preview.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80903 {

struct Unit
{
    QPointer<TfrmPreviaRegraFiscal> frmPreviaRegraFiscal;
    bool boIdCriado = false;
    bool boVazio = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaPreviaRegraFiscal();

}  // namespace Cli_vtr80903
