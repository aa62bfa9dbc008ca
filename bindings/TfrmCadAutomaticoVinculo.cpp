/*
 * Gives the general routine form its object name, caption, screen code and message file; all other
 * behaviour comes from the base class.
 */
#include "bindings/TfrmCadAutomaticoVinculo.h"

TfrmCadAutomaticoVinculo::TfrmCadAutomaticoVinculo(QWidget *parent)
    : frame::TfrmRotiGeral(QStringLiteral("frmCadAutomaticoVinculo"), parent)
{
    setCaption(QStringLiteral("Cadastramento Automático"));
    setScreenCode(QStringLiteral("VTR80904"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80904.msg"));
}
