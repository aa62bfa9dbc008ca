/*
 * The life cycle shared by the screens, both as separate windows and as MDI children. Window
 * events and the MDI child's state changes all lead to followActivation(), which turns them into
 * one activate() call per change from inactive to active. Closing passes through closeEvent(),
 * where FormClose() may change the action before the form hides, frees itself, minimizes or stays
 * open.
 */
#include "frame/widgets/FormBase.h"

#include "frame/core/Dispatch.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace frame {

FormBase::FormBase(const QString &name, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setSizeGripEnabled(false);
    m_lblCodTela = new QLabel(this);
    m_lblCodTela->setObjectName(u"lblCodTela"_s);
}

FormBase::~FormBase() = default;

void FormBase::runCreate()
{
    FormCreate();
}

QString FormBase::screenCode() const
{
    return m_lblCodTela->text();
}

void FormBase::setScreenCode(const QString &code)
{
    m_lblCodTela->setText(code);
}

QLabel *FormBase::makeCodeLabel()
{
    return m_lblCodTela;
}

void FormBase::setDialogBorder(bool maximizeButton)
{
    // CustomizeWindowHint drops the default title bar buttons, leaving just those named here.
    // Changing the flags hides a visible window, so this belongs before show().
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void FormBase::setMaximizeButton(bool on)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, on);
}

void FormBase::setModalResult(int result)
{
    // Stored before close(), because closeEvent() reads it. On a visible form, 2 ends in done(2)
    // if the close action is Hide or Free; on a hidden form the value is only kept.
    m_modalResult = result;
    if (result != 0 && isVisible())
        close();
}

void FormBase::activate()
{
    guarded(objectName() + u".FormActivate"_s, [this] { FormActivate(); });
    Q_EMIT activated();
}

bool FormBase::isEffectivelyActive() const
{
    if (!isVisible() || !window()->isActiveWindow())
        return false;
    // For an MDI child, window() is the host, so the active child window must be checked too.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub->mdiArea())
        return sub->mdiArea()->activeSubWindow() == sub;
    return true;
}

void FormBase::followActivation()
{
    const bool now = isEffectivelyActive();
    // m_active filters repeated events: further reports while the form stays active do nothing.
    if (now && !m_active) {
        m_active = true;
        activate();
    } else if (!now) {
        m_active = false;
    }
}

void FormBase::watchMdiWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || m_watchingMdi)
        return;
    // The flag prevents a second connection, since both showing and a parent change lead here. The
    // zero timer delays the check until the handlers of the current state change have returned.
    m_watchingMdi = true;
    // Switching between child windows does not change the host's active window, so the
    // child window's own activation is followed as well.
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { followActivation(); }); });
}

bool FormBase::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
            followActivation();
            break;
        case QEvent::ParentChange:
            watchMdiWindow();
            break;
        default:
            break;
    }
    return result;
}

void FormBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    watchMdiWindow();
}

void FormBase::closeEvent(QCloseEvent *event)
{
    CloseAction action = m_defaultClose;
    const bool ran = guarded(objectName() + u".FormClose"_s, [&] { FormClose(action); });
    // A failed FormClose() counts as None: the form stays open, and the pending result is cleared
    // so that a later close does not report it.
    if (!ran || action == CloseAction::None) {
        m_modalResult = 0;
        event->ignore();
        return;
    }
    if (action == CloseAction::Minimize) {
        event->ignore();
        showMinimized();
        return;
    }
    // Set on each close, so Hide also clears the attribute left by an earlier Free.
    setAttribute(Qt::WA_DeleteOnClose, action == CloseAction::Free);
    event->accept();
    const int result = m_modalResult != 0 ? m_modalResult : int(QDialog::Rejected);
    m_modalResult = 0;
    // Cleared so that the next time the form is shown counts as a new activation.
    m_active = false;
    done(result);
}

void FormBase::keyPressEvent(QKeyEvent *event)
{
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    // Esc goes through close(), so FormClose() still has its say.
    if (escape && m_escapeCloses) {
        close();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Editing screens leave Esc and Enter to their controls; QDialog would close or press
    // a default button.
    if (escape || (enter && !m_escapeCloses)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace frame
