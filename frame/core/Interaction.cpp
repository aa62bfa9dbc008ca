/*
 * Sends each dialog, message and busy request through one process-wide forwarder, which records it
 * and passes it to the installed service or, with none installed, to a headless fallback that logs
 * texts and declines. Callers reach the forwarder through instance(), and install() only swaps a
 * pointer inside it, so a reference they hold stays valid. The counts live in the forwarder and
 * not in the service, which lets restoreInteractionState() compare them with an earlier copy and
 * undo the surplus.
 */
#include "frame/core/Interaction.h"

#include "frame/core/InteractionState.h"

#include <QDebug>

#include <algorithm>

namespace frame {

namespace {

// Used until a real service is installed (tools, the server, a test that installs none):
// no one can answer, so every text goes to the debug output and every question gets "no".
class HeadlessInteraction final : public Interaction
{
public:
    void showMessage(Icon, const QString &text) override { note(text); }
    bool askYesNo(const QString &text) override
    {
        note(text);
        return false;
    }
    int showMsg(const QString &text, int, int) override
    {
        note(text);
        return 7;  // no
    }
    int msgAlertEx(const QString &text, int, const QStringList &, int) override
    {
        note(text);
        // Pressed buttons start at 10, so 0 cannot be mistaken for one.
        return 0;
    }
    bool pick(RecordSet &, const QString &title, const QString &) override
    {
        note(title);
        return false;
    }
    bool pickMany(RecordSet &, const QString &, const QString &title, QStringList &) override
    {
        note(title);
        return false;
    }
    void find(RecordSet &) override {}
    int execModal(QWidget *) override { return 0; }
    void busyOn(int, const QString &) override {}
    void busyOff() override {}
    void setWaitCursor(bool) override {}

private:
    static void note(const QString &text) { qInfo().noquote() << "[interação]" << text; }
};

// What instance() returns: forwards to the installed service and keeps the busy and
// wait-cursor state (InteractionState.h).
class TrackingInteraction final : public Interaction
{
public:
    // Not owned: it must outlive its installation. Null selects the headless fallback.
    Interaction *installed = nullptr;
    InteractionState state;

    void showMessage(Icon icon, const QString &text) override
    {
        // The guard lives until the forwarded call has returned or thrown, so modalDepth drops on
        // both ways out.
        const Modal modal(state);
        target().showMessage(icon, text);
    }
    bool askYesNo(const QString &text) override
    {
        const Modal modal(state);
        return target().askYesNo(text);
    }
    int showMsg(const QString &text, int type, int buttons) override
    {
        const Modal modal(state);
        return target().showMsg(text, type, buttons);
    }
    int msgAlertEx(const QString &text, int type, const QStringList &captions,
                   int defaultIndex) override
    {
        const Modal modal(state);
        return target().msgAlertEx(text, type, captions, defaultIndex);
    }
    bool pick(RecordSet &source, const QString &title, const QString &emptyText) override
    {
        const Modal modal(state);
        return target().pick(source, title, emptyText);
    }
    bool pickMany(RecordSet &source, const QString &keyField, const QString &title,
                  QStringList &chosen) override
    {
        const Modal modal(state);
        return target().pickMany(source, keyField, title, chosen);
    }
    void find(RecordSet &source) override
    {
        const Modal modal(state);
        target().find(source);
    }
    int execModal(QWidget *form) override
    {
        const Modal modal(state);
        return target().execModal(form);
    }
    void busyOn(int kind, const QString &text) override
    {
        // Counted before forwarding, so the request is still on record if the service throws.
        ++state.busyDepth;
        target().busyOn(kind, text);
    }
    void busyOff() override
    {
        // A surplus busyOff leaves the count at 0 but is still forwarded.
        if (state.busyDepth > 0)
            --state.busyDepth;
        target().busyOff();
    }
    void setWaitCursor(bool on) override
    {
        state.waitCursor = on;
        target().setWaitCursor(on);
    }

private:
    // Counts a modal interaction for as long as it is open.
    class Modal
    {
    public:
        explicit Modal(InteractionState &state) : m_state(state) { ++m_state.modalDepth; }
        // install() zeroes the state even while a dialog is open. That dialog's guard would then
        // take the depth from 0 to -1, so the result is held at 0.
        ~Modal() { m_state.modalDepth = std::max(0, m_state.modalDepth - 1); }
        Modal(const Modal &) = delete;
        Modal &operator=(const Modal &) = delete;

    private:
        InteractionState &m_state;
    };

    Interaction &target()
    {
        static HeadlessInteraction headless;
        return installed ? *installed : headless;
    }
};

TrackingInteraction &tracker()
{
    static TrackingInteraction t;
    return t;
}

}  // namespace

Interaction &Interaction::instance()
{
    return tracker();
}

void Interaction::install(Interaction *service)
{
    // Installing the tracker itself would make it forward to itself.
    tracker().installed = service == &tracker() ? nullptr : service;
    // The counts describe what the previous service was asked to show, so a new one starts from
    // zero.
    tracker().state = InteractionState();
}

InteractionState interactionState()
{
    // Returned by value: a snapshot that later calls do not change, fit to be handed to
    // restoreInteractionState().
    return tracker().state;
}

void restoreInteractionState(const InteractionState &entry)
{
    TrackingInteraction &t = tracker();
    // Each busyOff() lowers the count by one, which ends the loop: from depth 3 with an entry
    // depth of 1, two calls reach the service. State is only taken down, never raised, and
    // modalDepth is left to its guards.
    while (t.state.busyDepth > entry.busyDepth)
        t.busyOff();
    if (t.state.waitCursor && !entry.waitCursor)
        t.setWaitCursor(false);
}

}  // namespace frame
