#pragma once

#include "frame/widgets/DialogForm.h"

class QLabel;
class QProgressBar;

namespace frame {

// The import/export dialog: inputs in `grbDados`, the action button `sbtImportExport`
// (its hint set by the screen, e.g. "Exportar"), a closing button `sbtFechar`, and a
// progress panel `panProgresso` (hidden until a screen shows it).
class TfrmPadrImportExport : public DialogForm
{
    Q_OBJECT
public:
    explicit TfrmPadrImportExport(const QString &name, QWidget *parent = nullptr);

    QToolButton *sbtImportExport = nullptr;
    QToolButton *sbtFechar = nullptr;
    QWidget *panProgresso = nullptr;
    QLabel *lblProgresso = nullptr;
    QProgressBar *pgbProgresso = nullptr;

    // The action button's hint and caption together.
    void setActionHint(const QString &hint);

public Q_SLOTS:
    virtual void sbtImportExportClick() {}
};

}  // namespace frame
