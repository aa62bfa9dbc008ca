/*
 * Places the form over the host window before Interaction runs it modally, and hands back the
 * modal result.
 */
#include "frame/package/Launch.h"

#include "frame/package/HostWindow.h"

#include <QWidget>

namespace frame::package {

int showModal(QWidget *form)
{
    centreOnHost(form);
    return Interaction::instance().execModal(form);
}

}  // namespace frame::package
