/*
 * Builds the standard grid screen, then hides its navigator panel.
 */
#include "frame/widgets/TfrmPadraoSimples.h"

namespace frame {

TfrmPadraoSimples::TfrmPadraoSimples(const QString &name, QWidget *parent)
    : TfrmPadraoGrid(name, parent)
{
    panNavegador->hide();
}

}  // namespace frame
