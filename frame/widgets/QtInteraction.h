#pragma once

#include "frame/core/Interaction.h"
#include "frame/widgets/BusyOverlay.h"

#include <QPointer>
#include <QWidget>

namespace frame {

// The interaction service of the desktop: QMessageBox for every message box (captions
// "Informação", "Atenção", "Erro", "Confirmação"; buttons "Sim", "Não", "OK", "Cancelar"),
// PickerDialog for the lookups, FindDialog for the find dialog, the busy overlay on the
// host's main window. Dialogs are parented to the main window: the one set here, else the
// application's active window.
class QtInteraction final : public Interaction
{
public:
    explicit QtInteraction(QWidget *mainWindow = nullptr);
    ~QtInteraction() override;

    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    QWidget *mainWindow() const;
    const BusyIndicator &busy() const { return m_busy; }

    void showMessage(Icon icon, const QString &text) override;
    bool askYesNo(const QString &text) override;
    int showMsg(const QString &text, int type, int buttons) override;
    int msgAlertEx(const QString &text, int type, const QStringList &captions,
                   int defaultIndex) override;
    bool pick(RecordSet &source, const QString &title, const QString &emptyText) override;
    bool pickMany(RecordSet &source, const QString &keyField, const QString &title,
                  QStringList &chosen) override;
    void find(RecordSet &source) override;
    // A QDialog runs exec(); another widget is shown application-modal until it is hidden
    // or destroyed, and its result is its "modalResult" property (0 when unset). The wait
    // cursor is lifted while the form is up.
    int execModal(QWidget *form) override;
    void busyOn(int kind, const QString &text) override;
    void busyOff() override;
    void setWaitCursor(bool on) override;

private:
    QPointer<QWidget> m_mainWindow;
    BusyIndicator m_busy;
    bool m_waitCursor = false;
};

}  // namespace frame
