#pragma once

#include <QString>

#include <stdexcept>

namespace server {

// A failure a method reports to its caller. The endpoint is the one place that turns it into
// a protocol error; message() is the Portuguese sentence the user sees, logDetail() what
// the log line adds (never argument or row values).
class MethodError : public std::runtime_error
{
public:
    MethodError(int code, const QString &message, const QString &logDetail = {})
        : std::runtime_error(message.toStdString()),
          m_code(code),
          m_message(message),
          m_logDetail(logDetail)
    {}

    int code() const { return m_code; }
    QString message() const { return m_message; }
    QString logDetail() const { return m_logDetail; }

private:
    int m_code;
    QString m_message;
    QString m_logDetail;
};

// Refused by a rule of the server: the text says which.
class RuleError final : public MethodError
{
public:
    explicit RuleError(const QString &message) : MethodError(1, message) {}
};

// A row of a delta was changed or removed by someone else since it was loaded.
class ConflictError final : public MethodError
{
public:
    ConflictError() : MethodError(2, defaultText()) {}
    explicit ConflictError(const QString &message) : MethodError(2, message) {}

    static QString defaultText()
    {
        return QStringLiteral(
            "O registro foi alterado ou excluído por outro usuário desde que foi carregado. "
            "Recarregue os dados e tente novamente.");
    }
};

// The database failed. The user gets a fixed sentence; the driver's text goes to the log
// only, and must not carry values (see Sql.h, which keeps the first line of it).
class DatabaseError final : public MethodError
{
public:
    explicit DatabaseError(const QString &logDetail) : MethodError(3, userText(), logDetail) {}

    static QString userText()
    {
        return QStringLiteral(
            "O banco de dados não pôde ser acessado ou falhou. Nenhuma alteração foi gravada. "
            "Tente novamente e, se o problema continuar, avise o administrador do sistema.");
    }
};

// Wrong number or kinds of arguments, or a packet whose fields do not fit the table.
class ParamsError final : public MethodError
{
public:
    explicit ParamsError(const QString &message) : MethodError(-32602, message) {}
};

}  // namespace server
