#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

class TfrmVinculoFiscalRegra;

// Unit Cli_vtr80901: the rule binding screen.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80901 {

struct Unit
{
    QPointer<TfrmVinculoFiscalRegra> frmVinculoFiscalRegra;
    bool boIdCriado = false;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaVinculoFiscalRegra(const QString &ruleCode, const QString &ruleName,
                            const QDateTime &validFrom);

}  // namespace Cli_vtr80901
