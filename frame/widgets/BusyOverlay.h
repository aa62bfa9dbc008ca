#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace frame {

// A translucent panel over the whole of a host window with the busy text in its middle.
// It follows the window's size and swallows mouse clicks while shown.
class BusyOverlay final : public QWidget
{
    Q_OBJECT
public:
    explicit BusyOverlay(QWidget *host);

    void setText(const QString &text);
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
};

// Shows a BusyOverlay on a host window with the application's wait cursor. Calls nest:
// the text follows the latest on(); the overlay and cursor go with the last off(). An off()
// without on() does nothing; a host window closed meanwhile is no harm.
class BusyIndicator
{
public:
    BusyIndicator() = default;
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator &) = delete;
    BusyIndicator &operator=(const BusyIndicator &) = delete;

    void on(QWidget *host, const QString &text);
    void off();
    int depth() const { return m_depth; }
    BusyOverlay *overlay() const { return m_overlay; }

private:
    int m_depth = 0;
    QPointer<BusyOverlay> m_overlay;
};

}  // namespace frame
