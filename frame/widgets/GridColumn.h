#pragma once

#include <QString>
#include <QStringList>

namespace frame {

// One column of a DbGrid, declared as data by the screen.
struct GridColumn
{
    // Auto: a drop-down button when the column has a pick list, none otherwise.
    enum class ButtonStyle { Auto, None, Ellipsis, DropDown };

    // Every member has an initialiser, so a designated initialiser may leave any out.
    QString fieldName{};
    QString title{};  // empty: the field's display label
    int width = 0;    // pixels; 0: from the field's display width, or else its size
    bool visible = true;
    bool readOnly = false;
    QStringList pickList{};
    ButtonStyle buttonStyle = ButtonStyle::Auto;

    bool hasDropDown() const
    {
        return buttonStyle == ButtonStyle::DropDown ||
               (buttonStyle == ButtonStyle::Auto && !pickList.isEmpty());
    }
    bool hasEllipsis() const { return buttonStyle == ButtonStyle::Ellipsis; }
};

}  // namespace frame
