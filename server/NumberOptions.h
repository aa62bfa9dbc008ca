#pragma once

#include "server/ServerOptions.h"

#include <QString>

namespace server {

// A fiscal-server option that takes a number: a whole count, or a time in seconds with
// decimals (kept as milliseconds), each with its range.
struct NumberOption
{
    QString name;
    double min;
    double max;
    bool seconds;
    void (*set)(ServerOptions &, double);
};

// The option of that name; null when it takes no number.
const NumberOption *numberOption(const QString &name);

// Sets the option from its text; the Portuguese refusal when the text is no number in range.
QString applyNumber(const NumberOption &option, const QString &text, ServerOptions &options);

}  // namespace server
