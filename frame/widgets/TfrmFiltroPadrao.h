#pragma once

#include "frame/widgets/DialogForm.h"

namespace frame {

// The filter dialog: filter inputs in `grbDados`, `sbtConfirma` runs the filter, and
// `sbtCancela` closes without filtering. Closing hides the dialog by default, so a screen
// can keep it and its typed values for the next time.
class TfrmFiltroPadrao : public DialogForm
{
    Q_OBJECT
public:
    explicit TfrmFiltroPadrao(const QString &name, QWidget *parent = nullptr);

    QToolButton *sbtConfirma = nullptr;
    QToolButton *sbtCancela = nullptr;

public Q_SLOTS:
    virtual void sbtConfirmaClick() {}
};

}  // namespace frame
