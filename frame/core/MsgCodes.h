#pragma once

#include "frame/core/Interaction.h"

namespace frame {

// Codes of the catalogue-style message box (Messages::ShowMsg, Interaction::showMsg and
// msgAlertEx). Kept as plain ints because screens pass them through as numbers.
namespace MsgType {
enum : int { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };
}
namespace MsgButtons {
enum : int { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
}
namespace MsgResult {
enum : int { Closed = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };
}

inline Interaction::Icon iconOfMsgType(int type)
{
    switch (type) {
        case MsgType::Warning:
            return Interaction::Icon::Warning;
        case MsgType::Error:
            return Interaction::Icon::Error;
        case MsgType::Confirmation:
            return Interaction::Icon::Question;
        default:
            return Interaction::Icon::Information;
    }
}

}  // namespace frame
