#pragma once

#include "frame/core/QueryError.h"
#include "frame/core/QueryText.h"
#include "frame/core/RecordSet.h"

#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace frame {

// A named string parameter of a lookup query. Its value is always bound, never written
// into the SQL text; a null value binds SQL NULL.
class QueryParam final
{
public:
    explicit QueryParam(const QString &name) : m_name(name) { clear(); }

    const QString &name() const { return m_name; }
    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value);
    QString asString() const { return m_value.toString(); }
    void setAsString(const QString &text) { setValue(text); }
    bool isNull() const { return m_value.isNull(); }
    void clear() { setValue(QVariant()); }

private:
    QString m_name;
    QVariant m_value;
};

// A read-only lookup on the host's shared database (dtmDBGeral). The text run is the one
// for the module's product (QueryTexts::textFor); the rows land in a record set the query
// owns, so pickers take queries and record sets alike. Fields declared on that record set
// beforehand keep their labels, sizes and visibility across opens.
class Query final : public QObject
{
    Q_OBJECT
public:
    explicit Query(const QString &name = QString(), QObject *parent = nullptr);
    ~Query() override;

    void setTexts(const QueryTexts &texts);
    const QueryTexts &texts() const { return m_texts; }
    QString activeText() const;  // the text for the shared database's product

    // Parameters of all texts, by name ignoring case; values stay across close and open.
    // An unknown name throws QueryError.
    QueryParam &paramByName(QStringView name);
    QStringList paramNames() const;

    void open();  // throws QueryError; the previous rows stay when it fails
    void close();
    bool isActive() const { return m_rows.isActive(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return m_rows.recordCount(); }
    Field *fieldByName(QStringView name) const { return m_rows.fieldByName(name); }

    RecordSet &recordSet() { return m_rows; }
    const RecordSet &recordSet() const { return m_rows; }

private:
    QueryParam *findParam(QStringView name);
    const QueryParam *findParam(QStringView name) const;
    QSqlQuery run() const;  // the product's text with its parameters bound, executed
    // Fields the screen declared on the record set (not made from an earlier result).
    QList<const Field *> declaredFields() const;

    QueryTexts m_texts;
    QList<QueryParam> m_params;
    RecordSet m_rows;
    QStringList m_generated;  // fields made from the last result's columns
};

}  // namespace frame
