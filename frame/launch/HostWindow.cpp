/*
 * Places screens in the host's MDI area when there is one, and as top-level windows otherwise. The
 * host is looked up by object name on each call, so no pointer to it is kept. A form's parent
 * tells whether it already sits in a QMdiSubWindow, and that window is then restored or deleted in
 * place of the form.
 */
#include "frame/launch/HostWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace frame::launch {

QWidget *hostMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String("frmPrincipal"))
            return window;
    }
    return nullptr;
}

QMdiArea *hostMdiArea()
{
    QWidget *host = hostMainWindow();
    return host ? host->findChild<QMdiArea *>(QStringLiteral("mdiPrincipal")) : nullptr;
}

QWidget *frameOf(QWidget *form)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    return sub ? static_cast<QWidget *>(sub) : form;
}

void showChild(QWidget *form)
{
    QMdiArea *mdi = hostMdiArea();
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    // Only a form without a child window is added, so the connections below are made once for each
    // child window.
    if (mdi && !sub) {
        sub = mdi->addSubWindow(form);
        // Closing the screen closes its child window with it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(form, &QObject::destroyed, sub, &QWidget::close);
        QObject::connect(form, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
        // The forms' own hints are small; a list screen wants most of the host's area.
        sub->resize(sub->size().expandedTo(mdi->viewport()->size() * 0.9));
    }
    // A form hidden earlier would stay hidden inside a visible child window, so both are shown.
    form->show();
    if (sub) {
        sub->show();
        mdi->setActiveSubWindow(sub);
    } else {
        form->raise();
        form->activateWindow();
    }
}

void setWindowStateNormal(QWidget *form)
{
    QWidget *frame = frameOf(form);
    const Qt::WindowStates sized = Qt::WindowMinimized | Qt::WindowMaximized;
    if (!(frame->windowState() & sized))
        return;
    // A hidden screen (a modal one that just closed) must not be shown again by this.
    if (frame->isVisible())
        frame->showNormal();
    else
        frame->setWindowState(frame->windowState() & ~sized);
}

void centreOnHost(QWidget *form)
{
    QWidget *host = hostMainWindow();
    if (!host)
        return;
    // A form not laid out yet can be smaller than its hint, so the larger value is taken in each
    // direction: a hint of 400x300 and a size of 640x200 give 640x300.
    const QSize size = form->sizeHint().expandedTo(form->size());
    const QPoint centre = host->frameGeometry().center();
    form->move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
}

void releaseForm(QWidget *form)
{
    if (!form)
        return;
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    QWidget *outer = sub ? static_cast<QWidget *>(sub) : form;
    // The child window is the form's parent, so deleting it deletes the form too. The deletion is
    // immediate: no code of the form may still be running, and pointers to it dangle afterwards.
    delete outer;
}

}  // namespace frame::launch
