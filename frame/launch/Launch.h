#pragma once

#include "frame/core/Interaction.h"

#include <QPointer>

class QWidget;

namespace frame::launch {

// The application's wait cursor for the scope of a launch, through the interaction service
// (so tests can see it); switched off on every way out, after a modal screen has closed.
class WaitCursor final
{
public:
    WaitCursor() { Interaction::instance().setWaitCursor(true); }
    ~WaitCursor() { Interaction::instance().setWaitCursor(false); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Shows a screen modally, centred on the host's main window; returns its result.
int showModal(QWidget *form);

// A screen held by its unit is usable only while it was not released: a launcher whose
// flag says "created" creates anew when the instance is gone.
template <typename Form>
bool isAlive(bool createdFlag, const QPointer<Form> &instance)
{
    return createdFlag && !instance.isNull();
}

}  // namespace frame::launch
