#pragma once

#include "copyexport/MessageHost.h"

#include <QPointer>
#include <QString>

class TfrmMsgRegraFisc;

// Unit Cli_vtr80914: the rule message editor and the context it was opened for.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80914 {

struct Unit
{
    QPointer<TfrmMsgRegraFisc> frmMsgRegraFisc;
    bool boIdCriado = false;
    QString stTela;      // context code of the record the messages belong to
    QString stMudaTela;  // the context whose messages were left unsaved
    MessageHost host;    // set by the main screen while it is open
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaMsgRegraFisc(const QString &contextCode);

}  // namespace Cli_vtr80914
