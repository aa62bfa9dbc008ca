#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <concepts>
#include <cstddef>

namespace sql {

template <typename T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// A value bound to one "?" of a statement. Texts travel as UTF-8 and dates as their civil
// text, so neither is converted on the way; numbers keep their exact value.
class Param final
{
public:
    enum class Kind { Null, Text, Double, Integer };

    Param() = default;
    Param(std::nullptr_t) {}
    Param(const QString &text) : m_kind(Kind::Text), m_text(text.toUtf8()) {}
    Param(double number) : m_kind(Kind::Double), m_number(number) {}
    template <WholeNumber Number>
    Param(Number number) : m_kind(Kind::Integer), m_integer(qint64(number))
    {}

    static Param utf8(QByteArray text);
    // "yyyy-MM-ddTHH:mm:ss.zzz" of the civil fields; null for an invalid date.
    static Param date(const QDateTime &when);
    // QString, double, integers and QDateTime as above; a null or invalid QVariant is NULL.
    static Param fromVariant(const QVariant &value);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    const QByteArray &text() const { return m_text; }  // Text only
    double number() const { return m_number; }
    qint64 integer() const { return m_integer; }
    // The value as PostgreSQL reads it in text form; empty for NULL.
    QByteArray asText() const;

private:
    Kind m_kind = Kind::Null;
    QByteArray m_text;
    double m_number = 0.0;
    qint64 m_integer = 0;
};

using Params = QList<Param>;

}  // namespace sql
