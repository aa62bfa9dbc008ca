/*
 * Answers the application's requests for user interaction with modal Qt windows. Message calls are
 * reduced to a look and a list of buttons, run in a QMessageBox, and turned back into numeric
 * result codes. Lookup and find calls run a dialog over the caller's record set and move its
 * current record, or fill the caller's key list, only after the dialog is accepted. Other forms go
 * through execModal(), which blocks until the form ends. The object also tracks whether it holds a
 * wait cursor, so it never restores one it did not set.
 */
#include "frame/widgets/QtInteraction.h"

#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/FindDialog.h"
#include "frame/widgets/PickerDialog.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace frame {

namespace {

struct BoxLook
{
    QMessageBox::Icon icon;
    QString caption;
};

// Information leaves the switch and shares the final return, which also covers a value outside the
// enumeration.
BoxLook lookOf(Interaction::Icon icon)
{
    switch (icon) {
        case Interaction::Icon::Warning:
            return {QMessageBox::Warning, QStringLiteral("Atenção")};
        case Interaction::Icon::Error:
            return {QMessageBox::Critical, QStringLiteral("Erro")};
        case Interaction::Icon::Question:
            return {QMessageBox::Question, QStringLiteral("Confirmação")};
        case Interaction::Icon::Information:
            break;
    }
    return {QMessageBox::Information, QStringLiteral("Informação")};
}

// Standard buttons of a MsgButtons code, each with its result code and Portuguese text.
struct BoxButton
{
    QMessageBox::StandardButton button;
    int code;
    QString text;
};

// The order matters: runBox() makes the first entry the default button. An unknown code gives a
// lone OK button, so the list is never empty and first() is valid.
QList<BoxButton> buttonsOf(int buttons)
{
    const BoxButton ok{QMessageBox::Ok, MsgResult::Ok, QStringLiteral("OK")};
    const BoxButton cancel{QMessageBox::Cancel, MsgResult::Cancel, QStringLiteral("Cancelar")};
    const BoxButton yes{QMessageBox::Yes, MsgResult::Yes, QStringLiteral("Sim")};
    const BoxButton no{QMessageBox::No, MsgResult::No, QStringLiteral("Não")};
    switch (buttons) {
        case MsgButtons::OkCancel:
            return {ok, cancel};
        case MsgButtons::YesNo:
            return {yes, no};
        case MsgButtons::YesNoCancel:
            return {yes, no, cancel};
        default:
            return {ok};
    }
}

// Shows the box and maps the clicked button back to its code. With YesNo, pressing Enter at once
// picks "Sim", the first button, and returns MsgResult::Yes.
int runBox(QWidget *parent, Interaction::Icon icon, const QString &text, int buttons)
{
    const BoxLook look = lookOf(icon);
    QMessageBox box(look.icon, look.caption, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("msgBox"));
    const QList<BoxButton> list = buttonsOf(buttons);
    for (const BoxButton &b : list)
        box.addButton(b.button)->setText(b.text);
    box.setDefaultButton(list.first().button);
    box.exec();
    for (const BoxButton &b : list) {
        // Closing the box without any button leaves clickedButton() null; it then matches no entry
        // and the loop falls through to Closed.
        if (box.clickedButton() == box.button(b.button))
            return b.code;
    }
    return MsgResult::Closed;
}

// Takes every override cursor off for a modal form and puts them back afterwards.
class CursorLift
{
public:
    CursorLift()
    {
        // Qt keeps override cursors on a stack, so removing one may only uncover another. The
        // count lets the destructor push the same number of levels back, each as a wait cursor.
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
            ++m_count;
        }
    }
    ~CursorLift()
    {
        for (int i = 0; i < m_count; ++i)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // A copy would push the cursors back a second time.
    CursorLift(const CursorLift &) = delete;
    CursorLift &operator=(const CursorLift &) = delete;

private:
    int m_count = 0;
};

// Runs a plain widget modally until it is hidden or destroyed.
class ModalLoop final : public QObject
{
public:
    explicit ModalLoop(QWidget *form) : m_form(form) {}
    int run()
    {
        m_form->setWindowModality(Qt::ApplicationModal);
        m_form->installEventFilter(this);
        // A form deleted while shown would otherwise leave the loop waiting; hiding is caught by
        // the event filter instead.
        connect(m_form, &QObject::destroyed, &m_loop, &QEventLoop::quit);
        m_form->show();
        m_loop.exec(QEventLoop::DialogExec);
        // The QPointer is null once the form has been destroyed, so its property can no longer be
        // read and the result is 0.
        if (!m_form)
            return 0;
        m_form->removeEventFilter(this);
        return m_form->property("modalResult").toInt();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && event->type() == QEvent::Hide)
            m_loop.quit();
        // The event is only observed; returning false lets the form still handle its own hiding.
        return false;
    }

private:
    // A QPointer, because the form may be deleted while the loop runs.
    QPointer<QWidget> m_form;
    QEventLoop m_loop;
};

}  // namespace

QtInteraction::QtInteraction(QWidget *mainWindow) : m_mainWindow(mainWindow) {}

QtInteraction::~QtInteraction()
{
    // Releases the cursor level this object still holds; override cursors are application-wide and
    // would outlast it.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

QWidget *QtInteraction::mainWindow() const
{
    // The stored window is held by QPointer, so after its destruction this falls back to the
    // active window, which may itself be null.
    return m_mainWindow ? m_mainWindow.data() : QApplication::activeWindow();
}

void QtInteraction::showMessage(Icon icon, const QString &text)
{
    runBox(mainWindow(), icon, text, MsgButtons::Ok);
}

bool QtInteraction::askYesNo(const QString &text)
{
    // Closing the box counts as no, since only the Yes code gives true.
    return runBox(mainWindow(), Icon::Question, text, MsgButtons::YesNo) == MsgResult::Yes;
}

int QtInteraction::showMsg(const QString &text, int type, int buttons)
{
    return runBox(mainWindow(), iconOfMsgType(type), text, buttons);
}

int QtInteraction::msgAlertEx(const QString &text, int type, const QStringList &captions,
                              int defaultIndex)
{
    const BoxLook look = lookOf(iconOfMsgType(type));
    QMessageBox box(look.icon, look.caption, text, QMessageBox::NoButton, mainWindow());
    box.setObjectName(QStringLiteral("msgAlertEx"));
    QList<QPushButton *> buttons;
    for (const QString &caption : captions)
        buttons.append(box.addButton(caption, QMessageBox::ActionRole));
    // An index outside the captions sets no default button here.
    if (defaultIndex >= 0 && defaultIndex < buttons.size())
        box.setDefaultButton(buttons.at(defaultIndex));
    box.exec();
    const int index = static_cast<int>(buttons.indexOf(box.clickedButton()));
    // Results start at 10 for the first caption: with three captions, clicking the second returns
    // 11. If none of these buttons was clicked, indexOf() gives -1 and the result is Closed.
    return index >= 0 ? 10 + index : MsgResult::Closed;
}

bool QtInteraction::pick(RecordSet &source, const QString &title, const QString &emptyText)
{
    if (source.isEmpty()) {
        showMessage(Icon::Information, emptyText);
        return false;
    }
    PickerDialog dialog(source, title, PickerDialog::Mode::Single, mainWindow());
    if (dialog.exec() != QDialog::Accepted || dialog.chosenRow() < 0)
        return false;
    // Dialog rows count from 0 and record numbers from 1, so chosen row 4 becomes record 5.
    source.setRecNo(dialog.chosenRow() + 1);
    return true;
}

// `chosen` carries the initial marks in and the confirmed keys out; on cancel it is left as it
// was.
bool QtInteraction::pickMany(RecordSet &source, const QString &keyField, const QString &title,
                             QStringList &chosen)
{
    PickerDialog dialog(source, title, PickerDialog::Mode::Multiple, mainWindow());
    dialog.setKeys(keyField, chosen);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.chosenKeys();
    return true;
}

void QtInteraction::find(RecordSet &source)
{
    FindDialog dialog(source, mainWindow());
    // The current record moves only when a row was found; the same step from 0-based row to
    // 1-based record number applies.
    if (dialog.exec() == QDialog::Accepted && dialog.foundRow() >= 0)
        source.setRecNo(dialog.foundRow() + 1);
}

int QtInteraction::execModal(QWidget *form)
{
    if (!form)
        return 0;
    // Must stay a named local: it keeps the cursors lifted until the modal call below has
    // returned.
    const CursorLift lift;
    if (auto *dialog = qobject_cast<QDialog *>(form))
        return dialog->exec();
    return ModalLoop(form).run();
}

void QtInteraction::busyOn(int, const QString &text)
{
    m_busy.on(mainWindow(), text);
}

void QtInteraction::busyOff()
{
    m_busy.off();
}

void QtInteraction::setWaitCursor(bool on)
{
    // Repeated calls do not nest. Two calls with true push one cursor level, and a single call
    // with false removes it.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace frame
