/*
 * Covers a host window with a translucent panel and a text while work blocks the event loop.
 * BusyIndicator counts nested calls: the first on() sets the wait cursor, and the off() that
 * brings the count back to zero restores it and drops the overlay. The overlay is a child of its
 * host and watches it through an event filter to keep covering it.
 */
#include "frame/widgets/BusyOverlay.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace frame {

namespace {

QString shownText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Aguarde...") : text;
}

}  // namespace

BusyOverlay::BusyOverlay(QWidget *host) : QWidget(host), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("BusyOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_label->setObjectName(QStringLiteral("lblBusy"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(
        QStringLiteral("QLabel { background: palette(window); border: 1px solid palette(mid);"
                       " padding: 16px 28px; font-weight: bold; }"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    host->installEventFilter(this);
    setGeometry(host->rect());
}

void BusyOverlay::setText(const QString &text)
{
    m_label->setText(shownText(text));
}

QString BusyOverlay::text() const
{
    return m_label->text();
}

bool BusyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 60));
}

// Undoes any calls still open, or the application would keep the wait cursor.
BusyIndicator::~BusyIndicator()
{
    while (m_depth > 0)
        off();
}

void BusyIndicator::on(QWidget *host, const QString &text)
{
    // Qt stacks override cursors, so only the step from 0 to 1 pushes one, to match the single
    // restore in off().
    if (m_depth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // A call without a host still counts and needs its own off().
    if (!host)
        return;
    if (m_overlay && m_overlay->parentWidget() != host) {
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    // deleteLater() leaves the old overlay in m_overlay for now, so a null test alone would miss
    // the change of host.
    if (!m_overlay || m_overlay->parentWidget() != host)
        m_overlay = new BusyOverlay(host);
    m_overlay->setText(text);
    m_overlay->setGeometry(host->rect());
    m_overlay->raise();
    m_overlay->show();
    // Server calls block the event loop: paint now or the user never sees it.
    m_overlay->repaint();
}

void BusyIndicator::off()
{
    if (m_depth == 0)
        return;
    // After two on() calls the first off() takes the depth from 2 to 1 and leaves everything
    // shown.
    if (--m_depth > 0)
        return;
    QApplication::restoreOverrideCursor();
    // The pointer is null if the host was destroyed and took its child overlay with it.
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    m_overlay = nullptr;
}

}  // namespace frame
