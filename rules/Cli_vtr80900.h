#pragma once

#include <QPointer>
#include <QString>

class TfrmParamFiscCent;

// Unit Cli_vtr80900: the main screen, the activation control the other screens share,
// the current rule and the CEST display positions.
// The values live as long as the package is loaded; initialization() gives them their
// load-time values.
namespace Cli_vtr80900 {

// Ten capital X: rule codes are digits, so no rule ever compares equal to it.
inline constexpr QLatin1String kNoControlledRule("XXXXXXXXXX");

struct Unit
{
    QPointer<TfrmParamFiscCent> frmParamFiscCent;
    bool boStCriado = false;
    bool boAtvivaRegra = false;
    // "S" while a rule that was active has been made inactive and not activated again.
    QString stControlaAtivacao = QStringLiteral("N");
    // The rule under activation control; never a real (digit) code when none is.
    QString stRegraControlada = kNoControlledRule;
    QString stCdRegraFisc;  // CDREGRAFISC of the main screen's current rule
    int inAuxMascaraCDCESTPadrao = 0;
    int inAuxMascaraCDCESTNCM = 0;
    int inAuxMascaraCDCESTProduto = 0;
};

Unit &unit();
void initialization();
void finalization();  // releases a screen still open

void CriaParamFiscCent();

}  // namespace Cli_vtr80900
