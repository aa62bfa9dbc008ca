#pragma once

#include "frame/core/ServerResult.h"

#include <string>

// The text of the ConnectionError that `action` throws, or a marker when it throws none.
template <typename Action>
std::string connectionErrorOf(Action &&action)
{
    try {
        action();
    } catch (const frame::ConnectionError &error) {
        return error.what();
    }
    return "(no ConnectionError)";
}
