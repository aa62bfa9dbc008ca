#pragma once

#include "PackageFixture.h"

#include "frame/wire/Value.h"

#include <QPointer>
#include <QString>

#include <functional>

class TfrmParamFiscCent;

// The main screen open on every rule, and what the server holds behind it.
class RuleScreenTest : public PackageTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A screen action as the dispatcher runs it: false when it ended (message or abort).
    static bool act(const std::function<void()> &fn);

    // Server side, asked directly.
    frame::DataPacket server(const QString &method, const frame::ValueList &args) const;
    int serverRows(const QString &method, const QString &arg) const;
    int storedRules(const QString &code) const;  // GetRegra of one code
    QString storedField(const QString &rule, const QString &field) const;

    // The first rule of the list for which `wanted` holds; moves the screen onto it.
    QString moveToRule(const std::function<bool(const QString &code)> &wanted);
    bool isActive(const QString &code) const;
    QString anyTaxGroup() const;

    // A new rule typed into the list, not posted.
    void startNewRule(const QString &code);

    QString text(const char *key) const;  // the main screen's catalogue
    QString field(const char *name) const;

    QPointer<TfrmParamFiscCent> form;
};
