/*
 * Declares a screen that adds only its constructor to the base form.
 */
#pragma once

#include "frame/widgets/TfrmRotiGeral.h"

// "Cadastramento Automático" (VTR80904).
class TfrmCadAutomaticoVinculo final : public frame::TfrmRotiGeral
{
    Q_OBJECT
public:
    explicit TfrmCadAutomaticoVinculo(QWidget *parent = nullptr);
};
