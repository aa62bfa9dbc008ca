#pragma once

namespace frame {

// What the interaction service was asked to show and has not been asked to hide yet.
// Interaction::instance() counts every busyOn/busyOff and wait-cursor call on its way to
// the installed service, so the dispatcher can take down what a failed action left on.
struct InteractionState
{
    int busyDepth = 0;  // busyOn calls not yet matched by busyOff
    bool waitCursor = false;
    int modalDepth = 0;  // modal interactions still open (their nested event loop runs)
};

InteractionState interactionState();

// Hides the busy indicator down to `depth` and, when `waitCursor` is false, takes the wait
// cursor off: the state an action found when it started.
void restoreInteractionState(const InteractionState &entry);

}  // namespace frame
