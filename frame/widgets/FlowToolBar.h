#pragma once

#include <QSize>
#include <QWidget>

namespace frame {

class FlowLayout;

// The forms' toolbar: tool buttons and separators in a row that wraps onto a second row
// when the form is too narrow for all of them, so every button stays visible (a QToolBar
// outside a main window hides the last ones behind its "»" button instead). Its buttons
// take no focus, as a toolbar's do: the focused grid keeps its cell.
class FlowToolBar final : public QWidget
{
    Q_OBJECT
public:
    explicit FlowToolBar(const QString &name, QWidget *parent = nullptr);

    void setIconSize(const QSize &size) { m_iconSize = size; }
    QSize iconSize() const { return m_iconSize; }

    void addWidget(QWidget *widget);
    // Inserts before `before` (a widget of this toolbar); last when it is not one.
    void insertWidget(QWidget *before, QWidget *widget);
    QWidget *addSeparator();

private:
    void adopt(QWidget *widget);

    FlowLayout *m_layout;
    QSize m_iconSize{20, 20};
};

}  // namespace frame
