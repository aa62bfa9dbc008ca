/*
 * Centres a screen on the host, then runs it modally through the interaction service.
 */
#include "frame/launch/Launch.h"

#include "frame/launch/HostWindow.h"

#include <QWidget>

namespace frame::launch {

int showModal(QWidget *form)
{
    centreOnHost(form);
    return Interaction::instance().execModal(form);
}

}  // namespace frame::launch
