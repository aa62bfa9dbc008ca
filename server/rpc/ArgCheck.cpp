/*
 * Compares a call's arguments with the method's entry in the table, first their number and then
 * each one's kind, and stops at the first mismatch with a ParamsError in Portuguese.
 */
#include "server/rpc/ArgCheck.h"

#include "server/errors/Errors.h"
#include "server/rpc/MethodTable.h"

namespace server {

namespace {

using Kind = frame::Value::Kind;

// No case accepts a Null, so an optional argument is left out by sending a shorter list, not by
// sending null in its place.
bool accepts(ArgKind expected, const frame::Value &v)
{
    switch (expected) {
        case ArgKind::String:
            return v.is(Kind::String);
        case ArgKind::Double:
            return v.is(Kind::Double);
        case ArgKind::Int32:
            return v.is(Kind::Int32);
        case ArgKind::DateTime:
            return v.is(Kind::DateTime);
        case ArgKind::Delta:
            return v.is(Kind::Delta);
        // An Int32 of 0 passes and an Int32 of 5 does not, while a Double of 5 does.
        case ArgKind::DoubleOrInt32:
            return v.is(Kind::Double) || (v.is(Kind::Int32) && v.toInt32() == 0);
    }
    return false;
}

// A nonzero Int32 is named apart from 0, since the refusal of a 5 where the integer 0 is allowed
// would otherwise not show what was wrong.
QString receivedName(const frame::Value &v)
{
    switch (v.kind()) {
        case Kind::Null:
            return QStringLiteral("nulo");
        case Kind::String:
            return QStringLiteral("texto");
        case Kind::Double:
            return QStringLiteral("número real (double)");
        case Kind::Int32:
            return v.toInt32() == 0 ? QStringLiteral("número inteiro de 32 bits")
                                    : QStringLiteral("número inteiro de 32 bits diferente de 0");
        case Kind::DateTime:
            return QStringLiteral("data e hora");
        case Kind::Packet:
            return QStringLiteral("pacote de dados");
        case Kind::Delta:
            return QStringLiteral("pacote de alterações (delta)");
        case Kind::Array:
            return QStringLiteral("lista de valores");
        case Kind::Encoded:  // never read from a request; named for completeness
            return QStringLiteral("valor já codificado");
    }
    return {};
}

// GetRegra lists four kinds with two optional, so it takes two to four arguments.
void checkCount(const MethodSpec &method, const frame::ValueList &args)
{
    if (args.size() >= method.required() && args.size() <= method.args.size())
        return;
    if (method.optional == 0) {
        throw ParamsError(QStringLiteral("O método %1 espera %2 argumento(s), mas recebeu %3.")
                              .arg(method.name)
                              .arg(method.args.size())
                              .arg(args.size()));
    }
    throw ParamsError(QStringLiteral("O método %1 espera de %2 a %3 argumentos, mas recebeu %4.")
                          .arg(method.name)
                          .arg(method.required())
                          .arg(method.args.size())
                          .arg(args.size()));
}

}  // namespace

void checkArgs(const MethodSpec &method, const frame::ValueList &args)
{
    // Must come first: it keeps the index below within method.args. The loop then covers only the
    // arguments that came.
    checkCount(method, args);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!accepts(method.args.at(i), args.at(i))) {
            throw ParamsError(
                QStringLiteral("O argumento %1 do método %2 deve ser do tipo %3 (recebido: %4).")
                    .arg(i + 1)
                    .arg(method.name, argKindName(method.args.at(i)), receivedName(args.at(i))));
        }
    }
}

}  // namespace server
