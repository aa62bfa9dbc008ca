/*
 * Answers user interaction without a person: messages go to standard error, questions get a
 * negative answer and forms are closed without waiting. Error messages are also collected, so the
 * run can be judged afterwards. The filter form is the one exception, as its confirm action is
 * really carried out.
 */
#include "host/SmokeInteraction.h"

#include "frame/core/Dispatch.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstdio>

namespace host {

void SmokeInteraction::note(const QString &text) const
{
    std::fprintf(stderr, "smoke: %s\n", text.toUtf8().constData());
}

void SmokeInteraction::showMessage(Icon icon, const QString &text)
{
    // Every message is printed, but only those with the error icon enter m_errors.
    note(text);
    if (icon == Icon::Error)
        m_errors << text;
}

bool SmokeInteraction::askYesNo(const QString &text)
{
    note(text);
    return false;
}

int SmokeInteraction::showMsg(const QString &text, int, int)
{
    note(text);
    return 7;  // no
}

int SmokeInteraction::msgAlertEx(const QString &text, int, const QStringList &, int)
{
    note(text);
    return 0;
}

// Reports that nothing was picked and leaves the record set where it is.
bool SmokeInteraction::pick(frame::RecordSet &, const QString &, const QString &)
{
    return false;
}

bool SmokeInteraction::pickMany(frame::RecordSet &, const QString &, const QString &, QStringList &)
{
    return false;
}

void SmokeInteraction::find(frame::RecordSet &) {}

int SmokeInteraction::execModal(QWidget *form)
{
    // The confirm action may delete the form; the guarded pointer then turns null and the checks
    // below skip it.
    QPointer<QWidget> guard(form);
    if (form && form->objectName() == QLatin1String("frmFiltroRegraFiscal")) {
        // Counted before the action runs, so a confirmation that fails is included.
        ++m_filterConfirmations;
        // As a user pressing confirm: the action runs through the dispatcher.
        const bool done = frame::guarded(QStringLiteral("sbtConfirmaClick"), [form] {
            // A direct call runs the slot before invokeMethod returns, so it happens inside
            // guarded() and its outcome is known here.
            QMetaObject::invokeMethod(form, "sbtConfirmaClick", Qt::DirectConnection);
        });
        // The action may already have closed the form; only one still showing is closed here.
        if (guard && guard->isVisible())
            guard->close();
        return done ? 1 : 0;
    }
    // Any other form is closed at once and reported as 0, the same result as a failed
    // confirmation.
    if (guard)
        guard->close();
    return 0;
}

void SmokeInteraction::busyOn(int, const QString &) {}

void SmokeInteraction::busyOff() {}

void SmokeInteraction::setWaitCursor(bool) {}

}  // namespace host
