#pragma once

#include <exception>

namespace frame {

// Ends the current user action without a further message: thrown after the message was
// already shown (MensErro with abort, CheckResultServ). The dispatcher at every entry from
// Qt swallows it.
class SilentAbort final : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};

}  // namespace frame
