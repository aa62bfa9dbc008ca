#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

namespace frame {

// The simple editing screen: the standard editing screen with its page holding one
// editable grid and no navigator panel.
class TfrmPadraoSimples : public TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmPadraoSimples(const QString &name, QWidget *parent = nullptr);
};

}  // namespace frame
