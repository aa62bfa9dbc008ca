/*
 * Turns CSV text into a header, a name-to-column index and data rows. load reads a file and passes
 * its text to parse, which has splitRecords cut it up and takes the first record as the header.
 * value then finds cells through the index parse filled, so a table is complete once parse
 * returns.
 */
#include "db/Csv.h"

#include "server/database/DatabaseError.h"

#include <QFile>

namespace db {

namespace {

// Splits the whole text into records of fields; quotes may span lines.
QList<QStringList> splitRecords(QStringView text)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    auto endField = [&] {
        fields.append(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        if (fieldStarted || !fields.isEmpty())
            endField();
        // A line holding only "" counts as blank too, while a lone comma gives two empty fields
        // and is kept.
        const bool blank = fields.isEmpty() || (fields.size() == 1 && fields.first().isEmpty());
        if (!blank)
            records.append(fields);
        fields.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field.append(c);
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                // A doubled quote stands for one, so "a""b" yields a"b; the extra step skips its
                // second half.
                field.append(u'"');
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
            fieldStarted = true;  // a trailing comma still ends with an empty field
        } else if (c == u'\n') {
            endRecord();
        } else if (c != u'\r') {
            field.append(c);
            fieldStarted = true;
        }
    }
    // Closes a last record that has no line break; after a final line break it adds nothing.
    endRecord();
    return records;
}

}  // namespace

CsvTable CsvTable::parse(const QString &text)
{
    QStringView body(text);
    if (body.startsWith(QChar(0xFEFF)))
        body = body.mid(1);
    CsvTable table;
    QList<QStringList> records = splitRecords(body);
    if (records.isEmpty())
        return table;
    table.m_header = records.takeFirst();
    for (int i = 0; i < table.m_header.size(); ++i)
        table.m_index.insert(table.m_header[i].trimmed(), i);
    table.m_rows = std::move(records);
    return table;
}

CsvTable CsvTable::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw sql::DatabaseError(
            QStringLiteral("Não foi possível ler o arquivo de carga inicial %1: %2")
                .arg(path, file.errorString()));
    }
    return parse(QString::fromUtf8(file.readAll()));
}

int CsvTable::column(const QString &name) const
{
    return m_index.value(name, -1);
}

QString CsvTable::value(qsizetype row, const QString &column) const
{
    const int c = this->column(column);
    const QStringList &cells = m_rows.at(row);
    // An unknown column also gives an empty string, but row must be below rowCount().
    return c >= 0 && c < cells.size() ? cells[c] : QString();
}

}  // namespace db
