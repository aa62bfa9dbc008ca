/*
 * Runs a read-only SQL query and loads its whole result into a record set. setTexts comes first,
 * because it creates the parameters that paramByName then fills. open() has run() choose the text
 * for the connected database product and bind the values by position, then turns the driver's rows
 * into a DataPacket, typed by the declared fields or else by the driver, and loads it into m_rows.
 * Failures are thrown as QueryError, and so are attempts to insert, edit or delete.
 */
#include "frame/core/Query.h"

#include "frame/core/FieldValue.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

// A type without a case here is handled as text, so its cells go through toString() in cellOf.
FieldType fieldTypeOf(QMetaType type)
{
    if (isNumberType(type.id()))
        return FieldType::Double;
    switch (type.id()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return FieldType::DateTime;
        default:
            return FieldType::String;
    }
}

QVariant cellOf(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return QVariant();
    switch (type) {
        case FieldType::Double:
            return value.toDouble();
        case FieldType::DateTime: {
            // A plain date gains a time of midnight here; text that can't be read as a date
            // becomes null instead of an invalid date.
            const QDateTime when = value.toDateTime();
            return when.isValid() ? QVariant(when) : QVariant();
        }
        case FieldType::String:
            break;
    }
    return value.toString();
}

// What the InterBase driver reports its own way: text lengths in bytes of its UTF8
// connection (up to four per character), and CHAR values padded with spaces to that width.
constexpr int ibBytesPerChar = 4;
constexpr int ibFixedChar = 452;  // SQL_TEXT; one more when the column may be null

int textLength(const QSqlField &column, DbProduct product)
{
    // A 40-character InterBase column is reported as 160 bytes, and 160 / 4 gives back 40.
    return product == DbProduct::InterBase ? column.length() / ibBytesPerChar : column.length();
}

bool isPadded(const QSqlField &column, DbProduct product)
{
    // Clearing the lowest bit maps the nullable code 453 onto 452, so one comparison covers both.
    return product == DbProduct::InterBase && (column.typeID() & ~1) == ibFixedChar;
}

QVariant withoutPadding(const QVariant &cell)
{
    // Null is returned untouched, as toString() would turn it into an empty text. A value made
    // only of spaces does end up empty, but not null.
    if (cell.isNull())
        return cell;
    QString text = cell.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

// A field the screen declared fixes its column's type and size (SQLite may type a code
// column as an integer); other columns take the type and size the driver reports.
FieldDef fieldOf(const QSqlField &column, const QList<const Field *> &declared, DbProduct product)
{
    const QString name = column.name().toUpper();
    for (const Field *f : declared) {
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return FieldDef{name, f->type(), f->size()};
    }
    // Size 0 means the length is still unknown; readAll marks such String columns to be measured
    // once the rows are in.
    FieldDef def{name, fieldTypeOf(column.metaType()), 0};
    if (def.type == FieldType::String && column.length() > 0)
        def.size = textLength(column, product);
    return def;
}

// Strings whose column declares no length (SQLite, expressions) get the longest value.
void sizeFromValues(DataPacket &packet, const QList<bool> &unsized)
{
    for (int f = 0; f < packet.fields.size(); ++f) {
        if (!unsized.at(f))
            continue;
        // Starting at 1 keeps a column with no rows, or with only nulls and empty texts, from
        // getting size 0.
        qsizetype longest = 1;
        for (const Row &row : std::as_const(packet.rows))
            longest = std::max(longest, row.at(f).toString().size());
        packet.fields[f].size = int(longest);
    }
}

DataPacket readAll(QSqlQuery &query, const QList<const Field *> &declared, DbProduct product)
{
    DataPacket packet;
    const QSqlRecord record = query.record();
    QList<bool> unsized;
    QList<bool> padded;
    for (int i = 0; i < record.count(); ++i) {
        packet.fields.append(fieldOf(record.field(i), declared, product));
        const FieldDef &def = packet.fields.constLast();
        // A declared String field of size 0 is measured as well, not just columns whose length the
        // driver leaves out.
        unsized.append(def.type == FieldType::String && def.size == 0);
        padded.append(def.type == FieldType::String && isPadded(record.field(i), product));
    }
    while (query.next()) {
        Row row;
        row.reserve(packet.fields.size());
        for (int f = 0; f < packet.fields.size(); ++f) {
            const QVariant cell = cellOf(query.value(f), packet.fields.at(f).type);
            row.append(padded.at(f) ? withoutPadding(cell) : cell);
        }
        packet.rows.append(std::move(row));
    }
    // Runs after the padding is gone, so the measured lengths are those of the stored texts.
    sizeFromValues(packet, unsized);
    return packet;
}

[[noreturn]] void failed(const QString &name, const QSqlQuery &query)
{
    throw QueryError(
        u"Erro ao consultar o banco de dados (%1): %2"_s.arg(name, query.lastError().text())
            .toStdString());
}

[[noreturn]] void refuse(const QString &name)
{
    throw QueryError(
        u"A consulta %1 é somente leitura; seus registros não podem ser alterados."_s.arg(name)
            .toStdString());
}

}  // namespace

void QueryParam::setValue(const QVariant &value)
{
    // Every parameter is a string; null stays a typed null so drivers bind SQL NULL.
    m_value =
        value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.toString());
}

Query::Query(const QString &name, QObject *parent) : QObject(parent), m_rows(name, this)
{
    setObjectName(name);
    RecordSet::Events &events = m_rows.events();
    // The handlers hold their own copy of the name, and throwing from a "before" event stops the
    // operation before it starts.
    events.beforeInsert = [name](RecordSet &) { refuse(name); };
    events.beforeEdit = [name](RecordSet &) { refuse(name); };
    events.beforeDelete = [name](RecordSet &) { refuse(name); };
}

Query::~Query() = default;

void Query::setTexts(const QueryTexts &texts)
{
    m_texts = texts;
    // The new list is built apart because findParam still searches m_params for old values: a
    // parameter whose name survives the change of texts keeps its value. A name used in several
    // texts is listed once, ignoring case. References obtained earlier from paramByName must not
    // be used after this.
    QList<QueryParam> params;
    for (const QString *text : {&texts.SQL, &texts.SQL_ORACLE, &texts.SQL_MSSQL, &texts.SQL_IB,
                                &texts.SQL_SQLITE, &texts.SQL_POSTGRESQL}) {
        for (const QString &name : toPositional(*text).names) {
            const bool known = std::any_of(params.cbegin(), params.cend(), [&](const auto &p) {
                return p.name().compare(name, Qt::CaseInsensitive) == 0;
            });
            if (known)
                continue;
            QueryParam param(name);
            if (const QueryParam *old = findParam(name))
                param = *old;
            params.append(param);
        }
    }
    m_params = std::move(params);
}

QString Query::activeText() const
{
    return m_texts.textFor(dtmDBGeral().product());
}

QueryParam *Query::findParam(QStringView name)
{
    for (QueryParam &param : m_params) {
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

const QueryParam *Query::findParam(QStringView name) const
{
    return const_cast<Query *>(this)->findParam(name);
}

QueryParam &Query::paramByName(QStringView name)
{
    if (QueryParam *param = findParam(name))
        return *param;
    throw QueryError(
        u"A consulta %1 não tem o parâmetro %2."_s.arg(objectName(), name).toStdString());
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const QueryParam &param : m_params)
        names.append(param.name());
    return names;
}

QSqlQuery Query::run() const
{
    const SharedDatabase &module = dtmDBGeral();
    const QString text = m_texts.textFor(module.product());
    if (text.trimmed().isEmpty())
        throw QueryError(u"A consulta %1 não tem texto SQL para o banco %2."_s
                             .arg(objectName(), SharedDatabase::productName(module.product()))
                             .toStdString());
    const PositionalSql positional = toPositional(text);
    QSqlQuery query(module.database());
    // Must be set before the query is executed. It suits readAll, which goes through the rows once
    // and never steps back, and it lets the driver avoid caching the result.
    query.setForwardOnly(true);
    bool ok = query.prepare(positional.sql);
    // Values are added in the order of the placeholders. The dereference relies on setTexts having
    // created a parameter for each name found in the texts.
    for (qsizetype i = 0; ok && i < positional.names.size(); ++i)
        query.addBindValue(findParam(positional.names.at(i))->value());
    // When prepare fails, nothing is bound or executed, so the error reported is the one from
    // prepare.
    if (!ok || !query.exec())
        failed(objectName(), query);
    return query;
}

void Query::open()
{
    QSqlQuery query = run();
    // Taken before the load, while the record set still shows which fields the screen declared;
    // afterwards the fields coming from the result are among them.
    const QList<const Field *> declared = declaredFields();
    QStringList declaredNames;
    for (const Field *f : declared)
        declaredNames.append(f->fieldName());
    DataPacket packet = readAll(query, declared, dtmDBGeral().product());
    // A row the driver could not fetch ends the rows early: a failure, not a shorter list.
    if (query.lastError().isValid())
        failed(objectName(), query);
    // Reached only when all rows were read, so a failed query leaves the previous rows and
    // m_generated as they were.
    m_rows.loadPacket(std::move(packet));
    // Remembers the fields that were not declared, so the next open() doesn't mistake them for
    // declared ones and freeze their type and size. If only CODE is declared and the result adds
    // NAME, NAME is listed here and takes the driver's type again next time.
    m_generated.clear();
    for (const Field *f : m_rows.fields()) {
        if (!f->isCalculated() && !declaredNames.contains(f->fieldName()))
            m_generated.append(f->fieldName());
    }
}

QList<const Field *> Query::declaredFields() const
{
    QList<const Field *> declared;
    for (const Field *f : m_rows.fields()) {
        if (!f->isHidden() && !f->isCalculated() && !m_generated.contains(f->fieldName()))
            declared.append(f);
    }
    return declared;
}

void Query::close()
{
    // Texts, parameters and their values stay, so open() can run the query again without setting
    // them anew.
    m_rows.close();
}

}  // namespace frame
