#pragma once

#include <QLayout>
#include <QList>

namespace frame {

// Lays its items out left to right and starts a new row when the next one does not fit,
// so nothing is ever cut or hidden: the layout grows in height instead (heightForWidth).
// Hidden widgets take no room.
class FlowLayout final : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 2);
    ~FlowLayout() override;

    void insertWidget(int index, QWidget *widget);  // index < 0 or past the end: last

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool place) const;  // returns the height used

    QList<QLayoutItem *> m_items;
};

}  // namespace frame
