#pragma once

#include <QString>

namespace frame {

// Shows an error message through the interaction service. With `abort` the current user
// action then ends silently: SilentAbort is thrown, so nothing after the call runs and the
// dispatcher at the entry from Qt swallows it. Without `abort` it only informs.
void MensErro(const QString &text, bool abort);

}  // namespace frame
