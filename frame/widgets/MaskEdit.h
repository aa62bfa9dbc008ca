#pragma once

#include "frame/core/EditMask.h"

#include <QLineEdit>

namespace frame {

// A line edit typed through an edit mask of the in-house form ("99.999.99;0; "): the
// keystrokes fill the mask's slots, value() is the stored form (EditMask::strip) and
// setValue() shows a stored value in the mask (EditMask::format). Without a mask it is a
// plain line edit whose value is its text.
class MaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskEdit(const QString &name = QString(), QWidget *parent = nullptr);

    QString editMask() const { return m_maskText; }
    void setEditMask(const QString &mask);

    QString value() const;
    void setValue(const QString &stored);
    bool isComplete() const;  // every required slot filled (true without a mask)
    bool isBlank() const;     // no slot filled

    // The Qt input mask equivalent to an in-house edit mask; empty for none.
    static QString toInputMask(const QString &mask);

private:
    QString m_maskText;
    EditMask m_mask;
};

}  // namespace frame
