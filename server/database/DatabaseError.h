#pragma once

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace sql {

// The database, or the setting up of its schema and seed, failed. detail() is what the log
// gets: a Portuguese sentence of our own, or the statement's first words and the first line
// of the driver's text (PostgreSQL puts the offending values on later lines, which never
// leave this layer). The user sees a fixed sentence instead (userText()).
class DatabaseError final : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &detail)
        : std::runtime_error(detail.toStdString()), m_detail(detail)
    {}

    // A driver failure of one statement: "INSERT INTO AUDITLOG: [code] first line".
    static DatabaseError ofStatement(QByteArrayView sql, const QString &code,
                                     const QString &driverText);

    QString detail() const { return m_detail; }

    static QString userText()
    {
        return QStringLiteral(
            "O banco de dados não pôde ser acessado ou falhou. Nenhuma alteração foi gravada. "
            "Tente novamente e, se o problema continuar, avise o administrador do sistema.");
    }

private:
    QString m_detail;
};

// The opening words of a statement: they name the table without any value (values are bound).
QString statementHead(QByteArrayView sql);
QString firstLine(const QString &text);

}  // namespace sql
