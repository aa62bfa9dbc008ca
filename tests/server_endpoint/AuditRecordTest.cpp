/*
 * Feeds cells of several types into an AuditRecord, parses the JSON text it gives and compares
 * that with a QJsonObject built from the expected values. The comparison of objects says nothing
 * about the order of the text, so the start of the text is checked separately.
 */
#include "server/delta/AuditRecord.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using frame::FieldType;

namespace {

// The audit's JSON text reads back as the object of its fields, whatever they hold, with
// the fields in name order.
TEST(AuditRecordTest, TextReadsBackAsTheObjectOfItsFields)
{
    struct Field
    {
        const char *name;
        QVariant cell;
        FieldType type;
        QJsonValue expected;
    };
    // The fields are added out of name order on purpose: CDREGRAFISC comes second here and must
    // come first in the text. Nulls are given for a string and a date, and both must become JSON
    // null rather than an empty string.
    const Field fields[] = {
        {"NMREGRAFISC", u"O'Brien \"x\" \\ \b\f\n\t\u0001 ação 😀"_s, FieldType::String,
         u"O'Brien \"x\" \\ \b\f\n\t\u0001 ação 😀"_s},
        {"CDREGRAFISC", u"0000000001"_s, FieldType::String, u"0000000001"_s},
        {"VRALIQUOTA", 0.1 + 0.2, FieldType::Double, 0.1 + 0.2},
        {"VRFIMFAIXA", 999999999.0, FieldType::Double, 999999999.0},
        {"DTVALREGRAFISC", QDateTime(QDate(2026, 2, 15), QTime(13, 45, 30, 250)),
         FieldType::DateTime, u"2026-02-15T13:45:30.250"_s},
        {"DSMENSREGRAFISC", QVariant(), FieldType::String, QJsonValue::Null},
        {"DTFIM", QVariant(), FieldType::DateTime, QJsonValue::Null},
    };
    server::AuditRecord record;
    QJsonObject expected;
    for (const Field &f : fields) {
        record.add(QLatin1String(f.name), f.cell, f.type);
        expected.insert(QLatin1String(f.name), f.expected);
    }
    const QByteArray json = record.json();
    QJsonParseError error;
    EXPECT_EQ(QJsonDocument::fromJson(json, &error).object(), expected)
        << json.toStdString() << " " << error.errorString().toStdString();
    EXPECT_TRUE(json.startsWith("{\"CDREGRAFISC\":\"0000000001\",\"DSMENSREGRAFISC\":null,"))
        << json.toStdString();
    EXPECT_TRUE(server::AuditRecord().isEmpty());
    // A record without fields still gives a valid JSON object.
    EXPECT_EQ(server::AuditRecord().json(), QByteArray("{}"));
}

}  // namespace
