#pragma once

#include "frame/wire/Value.h"

#include <QAnyStringView>
#include <QList>
#include <QString>

#include <vector>

namespace server {

struct MethodContext;

// The kind each argument position accepts. Kinds are exact: a double is not an int32.
enum class ArgKind {
    String,
    Double,
    Int32,
    DateTime,       // {"$date": ...}; an empty date is accepted
    Delta,          // {"$delta": ...}
    DoubleOrInt32,  // getAliquotaCST's rate: a double rate, or the int32 0
};

// A method's result, or it throws one of the errors of Errors.h.
using MethodFn = frame::Value (*)(MethodContext &);

struct MethodSpec
{
    QString name;  // case-sensitive, as the client calls it
    QList<ArgKind> args;
    MethodFn impl = nullptr;  // null: answers "not available" (-32601)
    bool writes = false;      // saves, generators and bulk operations
    // How many of the last args a caller may leave out; a method reads an optional one
    // only when MethodContext::has() says it came.
    qsizetype optional = 0;

    qsizetype required() const { return args.size() - optional; }
};

// The one list of the remote object's methods and their argument kinds. It is built with
// every method of the catalogue and no implementation; registerMethods() (Methods.h) fills
// the implementations in.
class MethodTable final
{
public:
    MethodTable();

    const MethodSpec *find(QAnyStringView name) const;  // exact name; null when unknown
    // Throws std::logic_error for a name that is not in the catalogue, so a typo in a
    // registration fails at start instead of leaving the method unavailable.
    void implement(QAnyStringView name, MethodFn fn);

    const std::vector<MethodSpec> &methods() const { return m_methods; }

private:
    std::vector<MethodSpec> m_methods;
};

QString argKindName(ArgKind kind);  // Portuguese, for the -32602 texts

}  // namespace server
