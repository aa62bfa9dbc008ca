#pragma once

#include "frame/core/Dispatch.h"

#include <QString>

#include <functional>

namespace frame {

// Every call the widgets make into screen code (callbacks, handlers) goes through here,
// so no exception crosses Qt's event loop. Returns true when the call ran to its end.
inline bool guardedCall(const QString &context, const std::function<void()> &fn)
{
    return guarded(context, fn);
}

}  // namespace frame
