#pragma once

#include "frame/widgets/TfrmPadrImportExport.h"

// "Cadastramento Automático de Regra Fiscal" (VTR80912).
class TfrmCadAutoRegraFiscal final : public frame::TfrmPadrImportExport
{
    Q_OBJECT
public:
    explicit TfrmCadAutoRegraFiscal(QWidget *parent = nullptr);
};
