#pragma once

#include "frame/core/Interaction.h"

#include <QStringList>

namespace host {

// The interaction service of `--smoke`: no one is at the screen, so the rule filter is
// confirmed as it stands, every other modal screen is closed at once, every question is
// answered "no", and every text shown goes to standard error. An error shown is a failure.
class SmokeInteraction final : public frame::Interaction
{
public:
    void showMessage(Icon icon, const QString &text) override;
    bool askYesNo(const QString &text) override;
    int showMsg(const QString &text, int type, int buttons) override;
    int msgAlertEx(const QString &text, int type, const QStringList &captions,
                   int defaultIndex) override;
    bool pick(frame::RecordSet &source, const QString &title, const QString &emptyText) override;
    bool pickMany(frame::RecordSet &source, const QString &keyField, const QString &title,
                  QStringList &chosen) override;
    void find(frame::RecordSet &source) override;
    int execModal(QWidget *form) override;
    void busyOn(int kind, const QString &text) override;
    void busyOff() override;
    void setWaitCursor(bool on) override;

    const QStringList &errors() const { return m_errors; }
    int filterConfirmations() const { return m_filterConfirmations; }

private:
    void note(const QString &text) const;

    QStringList m_errors;
    int m_filterConfirmations = 0;
};

}  // namespace host
