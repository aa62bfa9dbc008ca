/*
 * Reports an error through the interaction service, then on request unwinds by throwing
 * SilentAbort.
 */
#include "frame/core/MensErro.h"

#include "frame/core/Abort.h"
#include "frame/core/Interaction.h"

namespace frame {

void MensErro(const QString &text, bool abort)
{
    Interaction::instance().showMessage(Interaction::Icon::Error, text);
    if (abort)
        throw SilentAbort();
}

}  // namespace frame
