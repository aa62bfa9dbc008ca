#pragma once

#include "frame/widgets/DialogForm.h"

namespace frame {

// The general-routine dialog: inputs in `grbDados`, a confirm button `sbtConfirma` that
// runs the routine and a closing button `sbtFechar`.
class TfrmRotiGeral : public DialogForm
{
    Q_OBJECT
public:
    explicit TfrmRotiGeral(const QString &name, QWidget *parent = nullptr);

    QToolButton *sbtConfirma = nullptr;
    QToolButton *sbtFechar = nullptr;

public Q_SLOTS:
    virtual void sbtConfirmaClick() {}
};

}  // namespace frame
