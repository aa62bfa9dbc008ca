/*
 * Plays the user's part in tests: it answers dialog calls from a scripted queue and logs what was
 * asked. The test fills m_answers first. Each call that needs an answer goes through take(), turns
 * the Answer's code, keys or script into its own return value and appends an Entry through
 * record(). After a mismatch the Unexpected entry therefore comes before the entry of the call
 * itself. The row and key pickers also check the scripted choice against the RecordSet, so an
 * answer can be taken and still be refused.
 */
#include "tests/support/ScriptedInteraction.h"

#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"

#include <QDebug>
#include <QDialog>
#include <QPointer>

namespace testsupport {

using namespace frame;

namespace {

QString kindName(ScriptedInteraction::Kind kind)
{
    using K = ScriptedInteraction::Kind;
    switch (kind) {
        case K::Question:
            return QStringLiteral("pergunta sim/não");
        case K::MsgBox:
            return QStringLiteral("caixa de mensagem");
        case K::AlertEx:
            return QStringLiteral("alerta com botões");
        case K::Pick:
            return QStringLiteral("pesquisa");
        case K::PickMany:
            return QStringLiteral("pesquisa de vários");
        case K::Modal:
            return QStringLiteral("tela modal");
        // Kinds that are never queued, such as Message or BusyOn, end here; the names serve only
        // the mismatch text built in take().
        default:
            return QStringLiteral("outro");
    }
}

// The answer nobody would regret: no for yes/no, cancel where there is one.
int safeButton(int buttons)
{
    switch (buttons) {
        case MsgButtons::YesNo:
            return MsgResult::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            return MsgResult::Cancel;
        // Sets not listed above get Ok, so a new button set that has a cancel or no button needs
        // its own case.
        default:
            return MsgResult::Ok;
    }
}

// Reads the key column by row index, so the current record need not be stepped. An unknown field
// gives an empty list, and pickMany() then refuses any scripted key.
QStringList keysOf(const RecordSet &source, const QString &keyField)
{
    QStringList keys;
    const Field *field = source.field(keyField);
    if (!field)
        return keys;
    for (int row = 0; row < source.recordCount(); ++row)
        keys.append(source.cellAt(row, field->index()).toString());
    return keys;
}

}  // namespace

// Only warns. A test that must fail on these has to check unexpected() and pendingAnswers()
// itself.
ScriptedInteraction::~ScriptedInteraction()
{
    for (const QString &text : unexpected())
        qWarning().noquote() << "[roteiro] inesperado:" << text;
    if (!m_answers.empty())
        qWarning().noquote() << "[roteiro]" << m_answers.size() << "resposta(s) não usada(s)";
}

void ScriptedInteraction::chooseKeys(const QStringList &keys)
{
    // Code 0 marks a confirmed choice, against the -1 of cancelPickMany(), so an empty key list
    // still counts as confirmed.
    m_answers.push_back(Answer{Kind::PickMany, 0, keys, {}});
}

void ScriptedInteraction::answerModal(ModalScript script)
{
    m_answers.push_back(Answer{Kind::Modal, 0, {}, std::move(script)});
}

QList<ScriptedInteraction::Entry> ScriptedInteraction::entries(Kind kind) const
{
    QList<Entry> out;
    for (const Entry &e : m_log) {
        if (e.kind == kind)
            out.append(e);
    }
    return out;
}

QStringList ScriptedInteraction::textsOf(Kind kind) const
{
    QStringList out;
    for (const Entry &e : m_log) {
        if (e.kind == kind)
            out.append(e.text);
    }
    return out;
}

QStringList ScriptedInteraction::texts() const
{
    QStringList out;
    for (const Entry &e : m_log) {
        // Picker titles, busy texts and Unexpected entries stay out, since they are not messages
        // to the user.
        if (e.kind == Kind::Message || e.kind == Kind::Question || e.kind == Kind::MsgBox ||
            e.kind == Kind::AlertEx)
            out.append(e.text);
    }
    return out;
}

// Drops unused answers and unexpected entries without a warning, so check them first. With the
// depth back at 0, a late busyOff() for an earlier busyOn() is logged as Unexpected.
void ScriptedInteraction::clear()
{
    m_answers.clear();
    m_log.clear();
    m_busyDepth = 0;
    m_waitCursor = false;
}

void ScriptedInteraction::record(Kind kind, Icon icon, const QString &text, int code)
{
    m_log.append(Entry{kind, icon, text, code});
}

bool ScriptedInteraction::take(Kind kind, const QString &text, Answer &answer)
{
    // Only the front counts, never a later answer of the right kind. With Pick then Question
    // queued, askYesNo() gets no and both stay, so a following pick() still finds its row.
    if (m_answers.empty() || m_answers.front().kind != kind) {
        const QString found = m_answers.empty() ? QStringLiteral("nenhuma resposta")
                                                : kindName(m_answers.front().kind);
        record(
            Kind::Unexpected, Icon::Warning,
            QStringLiteral("%1 sem resposta no roteiro (%2): %3").arg(kindName(kind), found, text),
            0);
        return false;
    }
    // Moved out first, because pop_front() destroys the element.
    answer = std::move(m_answers.front());
    m_answers.pop_front();
    return true;
}

void ScriptedInteraction::showMessage(Icon icon, const QString &text)
{
    record(Kind::Message, icon, text, 0);
}

bool ScriptedInteraction::askYesNo(const QString &text)
{
    Answer answer;
    // The queue holds 1 or 0 here, while the log gets the MsgResult codes.
    const bool yes = take(Kind::Question, text, answer) && answer.code == 1;
    record(Kind::Question, Icon::Question, text, yes ? MsgResult::Yes : MsgResult::No);
    return yes;
}

int ScriptedInteraction::showMsg(const QString &text, int type, int buttons)
{
    int code = MsgResult::Ok;
    // A one-button box leaves the queue alone, so a queued MsgBox answer waits for the next box
    // that offers a choice.
    if (buttons != MsgButtons::Ok) {
        Answer answer;
        code = take(Kind::MsgBox, text, answer) ? answer.code : safeButton(buttons);
    }
    record(Kind::MsgBox, iconOfMsgType(type), text, code);
    return code;
}

int ScriptedInteraction::msgAlertEx(const QString &text, int type, const QStringList &, int)
{
    Answer answer;
    // The code comes back as queued: answerAlert(1) queues 10 + 1, so the caller gets 11. The
    // captions play no part in it.
    const int code = take(Kind::AlertEx, text, answer) ? answer.code : MsgResult::Closed;
    record(Kind::AlertEx, iconOfMsgType(type), text, code);
    return code;
}

bool ScriptedInteraction::chooseVisibleRow(RecordSet &source, int row, const QString &title)
{
    // A negative row is a cancel, not an error, so nothing is logged as Unexpected.
    if (row < 0)
        return false;
    if (row >= source.recordCount()) {
        record(Kind::Unexpected, Icon::Warning,
               QStringLiteral("linha %1 não existe em %2 (%3 linhas)")
                   .arg(row)
                   .arg(title)
                   .arg(source.recordCount()),
               row);
        return false;
    }
    // Rows count from 0 and record numbers from 1: with 3 records, row 2 selects record 3 and row
    // 3 was refused above.
    source.setRecNo(row + 1);
    return true;
}

bool ScriptedInteraction::pick(RecordSet &source, const QString &title, const QString &)
{
    Answer answer;
    const int row = take(Kind::Pick, title, answer) ? answer.code : -1;
    // Logged before the row is checked, so a row out of range shows as Pick followed by
    // Unexpected. A -1 stands for a cancel or a missing answer alike.
    record(Kind::Pick, Icon::Question, title, row);
    return chooseVisibleRow(source, row, title);
}

bool ScriptedInteraction::pickMany(RecordSet &source, const QString &keyField, const QString &title,
                                   QStringList &chosen)
{
    Answer answer;
    const bool answered = take(Kind::PickMany, title, answer) && answer.code == 0;
    record(Kind::PickMany, Icon::Question, title, answered ? 0 : -1);
    if (!answered)
        return false;
    const QStringList known = keysOf(source, keyField);
    // One unknown key refuses the whole choice.
    for (const QString &key : answer.keys) {
        if (!known.contains(key)) {
            record(Kind::Unexpected, Icon::Warning,
                   QStringLiteral("chave \"%1\" não existe em %2").arg(key, title), 0);
            return false;
        }
    }
    // Replaces the caller's list, in the script's order and with its duplicates; the false returns
    // above leave it untouched.
    chosen = answer.keys;
    return true;
}

void ScriptedInteraction::find(RecordSet &source)
{
    Answer answer;
    // Takes the same Pick answers as pick(), so chooseRow() and cancelPick() serve both calls;
    // only the log tells them apart.
    const int row = take(Kind::Pick, QStringLiteral("Procura"), answer) ? answer.code : -1;
    record(Kind::Find, Icon::Question, source.objectName(), row);
    chooseVisibleRow(source, row, source.objectName());
}

namespace {

// What QDialog::exec() does first, and what a closed base form leaves: no result yet.
void clearResult(QWidget *form)
{
    if (auto *dialog = qobject_cast<QDialog *>(form))
        dialog->setResult(0);
    // The property is found by name, so the form's class need not be known. Without the check,
    // setProperty() would add a dynamic property to forms that lack it.
    if (form && form->metaObject()->indexOfProperty("modalResult") >= 0)
        form->setProperty("modalResult", 0);
}

}  // namespace

int ScriptedInteraction::execModal(QWidget *form)
{
    // The form is not shown: the script drives it as it is, from a cleared result, and what
    // the show answers becomes the dialog's result, as exec() leaves it.
    clearResult(form);
    // The script may delete the form; the pointer then turns null and the result is not written to
    // a dead dialog.
    const QPointer<QWidget> shown(form);
    Answer answer;
    int result = 0;
    // A script wins over the plain code. With no answer the result stays 0, which is
    // QDialog::Rejected.
    if (take(Kind::Modal, QStringLiteral("tela modal"), answer))
        result = answer.script ? answer.script(form) : answer.code;
    if (auto *dialog = qobject_cast<QDialog *>(shown.data()))
        dialog->setResult(result);
    record(Kind::Modal, Icon::Information, QString(), result);
    return result;
}

void ScriptedInteraction::busyOn(int kind, const QString &text)
{
    ++m_busyDepth;
    record(Kind::BusyOn, Icon::Information, text, kind);
}

void ScriptedInteraction::busyOff()
{
    // Keeps the depth from going below 0; a stray call leaves an Unexpected entry in place of a
    // BusyOff one.
    if (m_busyDepth == 0) {
        record(Kind::Unexpected, Icon::Warning,
               QStringLiteral("indicador de espera desligado sem estar ligado"), 0);
        return;
    }
    --m_busyDepth;
    record(Kind::BusyOff, Icon::Information, QString(), 0);
}

void ScriptedInteraction::setWaitCursor(bool on)
{
    m_waitCursor = on;
    record(Kind::WaitCursor, Icon::Information, QString(), on ? 1 : 0);
}

}  // namespace testsupport
