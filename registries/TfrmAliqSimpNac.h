/*
 * Adds only its own set-up and closing to what the simple base form provides.
 */
#pragma once

#include "frame/widgets/TfrmPadraoSimples.h"

// "Alíquota Simples Nacional" (VTR80915).
class TfrmAliqSimpNac final : public frame::TfrmPadraoSimples
{
    Q_OBJECT
public:
    explicit TfrmAliqSimpNac(QWidget *parent = nullptr);

protected:
    void FormClose(frame::CloseAction &action) override;
};
