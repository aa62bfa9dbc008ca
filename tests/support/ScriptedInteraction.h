#pragma once

#include "frame/core/Interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace testsupport {

using frame::RecordSet;

// The interaction service of tests: answers come from a queue, in order, and every call is
// recorded, in order. A call that needs an answer when the queue is empty, or finds an
// answer of another kind at its front, is recorded as Unexpected and gets the safe answer
// (no, cancel, closed), so a test sees any dialog it did not script; a mismatched answer
// stays queued, so pendingAnswers() shows it too.
// Information and error boxes, one-button message boxes and busy/cursor calls need no answer.
// A modal show starts as a real one does: the form's previous result is cleared first, so a
// reused dialog never answers with what its last show left.
class ScriptedInteraction final : public frame::Interaction
{
public:
    enum class Kind {
        Message,
        Question,
        MsgBox,
        AlertEx,
        Pick,
        PickMany,
        Find,
        Modal,
        BusyOn,
        BusyOff,
        WaitCursor,
        Unexpected
    };
    struct Entry
    {
        Kind kind;
        Icon icon = Icon::Information;
        QString text;  // the text shown, the picker's title, the busy text
        int code = 0;  // the answer given (button code, chosen row, modal result, cursor on)
    };
    using ModalScript = std::function<int(QWidget *form)>;

    ScriptedInteraction() = default;
    ~ScriptedInteraction() override;  // warns about unexpected entries and unused answers
    ScriptedInteraction(const ScriptedInteraction &) = delete;
    ScriptedInteraction &operator=(const ScriptedInteraction &) = delete;

    // Answers, consumed in order.
    void answerYes() { queue(Kind::Question, 1); }
    void answerNo() { queue(Kind::Question, 0); }
    void answerButton(int code) { queue(Kind::MsgBox, code); }         // showMsg: 6 yes ...
    void answerAlert(int index) { queue(Kind::AlertEx, 10 + index); }  // msgAlertEx
    void chooseRow(int visibleRow) { queue(Kind::Pick, visibleRow); }  // pick and find
    void cancelPick() { queue(Kind::Pick, -1); }
    void chooseKeys(const QStringList &keys);  // pickMany confirmed with these keys
    void cancelPickMany() { queue(Kind::PickMany, -1); }
    void answerModal(int result) { queue(Kind::Modal, result); }
    void answerModal(ModalScript script);  // drives the form, returns its result

    // What happened.
    const QList<Entry> &log() const { return m_log; }
    QList<Entry> entries(Kind kind) const;
    QStringList texts() const;  // every text shown to the user, in order
    QStringList unexpected() const { return textsOf(Kind::Unexpected); }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    int busyDepth() const { return m_busyDepth; }
    bool waitCursor() const { return m_waitCursor; }
    void clear();

    void showMessage(Icon icon, const QString &text) override;
    bool askYesNo(const QString &text) override;
    int showMsg(const QString &text, int type, int buttons) override;
    int msgAlertEx(const QString &text, int type, const QStringList &captions,
                   int defaultIndex) override;
    bool pick(RecordSet &source, const QString &title, const QString &emptyText) override;
    bool pickMany(RecordSet &source, const QString &keyField, const QString &title,
                  QStringList &chosen) override;
    void find(RecordSet &source) override;
    int execModal(QWidget *form) override;
    void busyOn(int kind, const QString &text) override;
    void busyOff() override;
    void setWaitCursor(bool on) override;

private:
    struct Answer
    {
        Kind kind;
        int code = 0;
        QStringList keys;
        ModalScript script;
    };

    void queue(Kind kind, int code) { m_answers.push_back(Answer{kind, code, {}, {}}); }
    // The front answer when it is of `kind`; otherwise records Unexpected and returns false.
    bool take(Kind kind, const QString &text, Answer &answer);
    void record(Kind kind, Icon icon, const QString &text, int code);
    QStringList textsOf(Kind kind) const;
    bool chooseVisibleRow(RecordSet &source, int row, const QString &title);

    std::deque<Answer> m_answers;
    QList<Entry> m_log;
    int m_busyDepth = 0;
    bool m_waitCursor = false;
};

}  // namespace testsupport
