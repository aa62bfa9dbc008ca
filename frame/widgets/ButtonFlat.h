#pragma once

#include <QToolButton>

namespace frame {

// A flat button with a caption (and optionally an icon) for screens' button panels; its
// hint is the tooltip.
class ButtonFlat final : public QToolButton
{
    Q_OBJECT
public:
    ButtonFlat(const QString &name, const QString &caption, QWidget *parent = nullptr);
};

}  // namespace frame
