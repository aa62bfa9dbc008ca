#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace frame {

class RecordSet;

// Every modal interaction of the screens goes through this service, so tests can answer
// from a script and read back every text shown. The Qt implementation lives in
// frame/widgets; the tests' scripted one in tests/support.
class Interaction
{
public:
    enum class Icon { Information, Warning, Error, Question };

    virtual ~Interaction() = default;

    virtual void showMessage(Icon icon, const QString &text) = 0;
    // Yes/no question; true for yes.
    virtual bool askYesNo(const QString &text) = 0;
    // Catalogue-style box: returns the pressed button's code (6 yes, 7 no, 1 ok, 2 cancel).
    virtual int showMsg(const QString &text, int type, int buttons) = 0;
    // Box with custom button captions; returns 10 + index of the pressed one, or 0.
    virtual int msgAlertEx(const QString &text, int type, const QStringList &captions,
                           int defaultIndex) = 0;
    // Single choice from a record set; on true the chosen row is the source's current row.
    virtual bool pick(RecordSet &source, const QString &title, const QString &emptyText) = 0;
    // Multiple choice; on true `chosen` holds the chosen keys.
    virtual bool pickMany(RecordSet &source, const QString &keyField, const QString &title,
                          QStringList &chosen) = 0;
    // Find dialog over a record set (moves its current row when found).
    virtual void find(RecordSet &source) = 0;
    // Shows a form modally; returns its result code.
    virtual int execModal(QWidget *form) = 0;
    // Busy indicator over the host's main window, and the application's wait cursor.
    virtual void busyOn(int kind, const QString &text) = 0;
    virtual void busyOff() = 0;
    virtual void setWaitCursor(bool on) = 0;

    static Interaction &instance();
    // Installs a service (not owned); nullptr restores the default.
    static void install(Interaction *service);
};

// Installs a service for a scope and restores the default on every way out.
class ScopedInteraction
{
public:
    explicit ScopedInteraction(Interaction &service) { Interaction::install(&service); }
    ~ScopedInteraction() { Interaction::install(nullptr); }
    ScopedInteraction(const ScopedInteraction &) = delete;
    ScopedInteraction &operator=(const ScopedInteraction &) = delete;
};

}  // namespace frame
