#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A schema, seed or key operation failed. what() is a Portuguese sentence for the log and
// for the user; the driver's own text is appended where it helps a DBA.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace db
