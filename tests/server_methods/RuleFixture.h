/*
 * Fills the rule tables before each test and gives the helpers for a round trip: ruleRow builds a
 * row, insert, update or remove wraps it as a change, setRegra sends the changes as one delta, and
 * stored reads a rule back through GetRegra. Rows are positional, so ruleRow must keep the field
 * order of server::ruleFields().
 */
#pragma once

#include "MethodsFixture.h"

#include "server/methods/MethodsRule.h"

#include <QDateTime>

// Three rules on two tax groups, two taxes, and a binding, written straight into the
// tables; the tests read and change them through the server.
class RuleMethodsTest : public MethodsTest
{
protected:
    void SetUp() override
    {
        MethodsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(
            QStringLiteral("INSERT INTO AGRUPIMPOSTOS VALUES ('0000000001', 'Mercadorias'), "
                           "('0000000002', 'Serviços')"));
        sql(
            QStringLiteral("INSERT INTO IMPOSTO (CDIMPOSTO, NMIMPOSTO) VALUES ('01', 'ICMS'), "
                           "('09', 'ISS')"));
        // The last two arguments are IDUTGRUPOFISCAL and IDATIVREGRAFISC: "Compras" is the one
        // rule that has the first set and is not active.
        addRule(QStringLiteral("0000000001"), QStringLiteral("Vendas"),
                QStringLiteral("0000000001"), QStringLiteral("N"), QStringLiteral("S"));
        addRule(QStringLiteral("0000000002"), QStringLiteral("Compras"),
                QStringLiteral("0000000001"), QStringLiteral("S"), QStringLiteral("N"));
        addRule(QStringLiteral("0000000003"), QStringLiteral("Serviços"),
                QStringLiteral("0000000002"), QStringLiteral("N"), QStringLiteral("S"));
        sql(
            QStringLiteral("INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP) "
                           "VALUES ('0000000001', '01', 'N'), ('0000000002', '01', 'E'), "
                           "('0000000003', '09', 'N')"));
        // Only rule 1 gets a binding; rules 2 and 3 have none.
        sql(
            QStringLiteral("INSERT INTO VINCFISCREGRA (CDREGRAFISC, NRVINCFISCREGRA, CDEMPRESA) "
                           "VALUES ('0000000001', '0000000001', '01')"));
    }

    // Shared by addRule and ruleRow, so a built row carries the same date as the seeded ones.
    static QDateTime validity() { return QDate(2026, 1, 1).startOfDay(); }

    void addRule(const QString &code, const QString &name, const QString &group,
                 const QString &usesGroups, const QString &active)
    {
        // The date goes in as text, "2026-01-01T00:00:00.000", and the message is derived from the
        // name: "Compras" is stored with "Obs. Compras", a value tests compare against.
        sql(QStringLiteral("INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO, "
                           "DTVALREGRAFISC, IDUTGRUPOFISCAL, DSMENSREGRAFISC, IDATIVREGRAFISC) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {code, name, group, validity().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
             usesGroups, QString(QStringLiteral("Obs. ") + name), active});
    }

    // A rule list row as the client holds it, in the list's field order.
    static frame::Row ruleRow(const QString &code, const QString &name,
                              const QString &group = QStringLiteral("0000000001"),
                              const QString &active = QStringLiteral("N"))
    {
        // The group's name stays "Mercadorias" whichever group code is passed, and the message, at
        // index 6, is null.
        return {code,       name,
                group,      QStringLiteral("Mercadorias"),
                validity(), QStringLiteral("N"),
                QVariant(), active};
    }

    // The changes travel in list order within a single request. The reply is returned unchecked,
    // so a test can expect a refusal and examine its code and message.
    frame::rpc::Reply setRegra(const QList<frame::DeltaChange> &changes)
    {
        frame::DeltaPacket delta;
        delta.fields = server::ruleFields();
        delta.changes = changes;
        return call(QStringLiteral("SetRegra"), {frame::Value::fromDelta(delta)});
    }

    static frame::DeltaChange insert(frame::Row row)
    {
        // The side that does not exist stays an empty row: an insert has no old row and a removal
        // no new one.
        return {frame::ChangeOp::Insert, {}, std::move(row)};
    }
    static frame::DeltaChange update(frame::Row before, frame::Row after)
    {
        return {frame::ChangeOp::Update, std::move(before), std::move(after)};
    }
    static frame::DeltaChange remove(frame::Row row)
    {
        return {frame::ChangeOp::Delete, std::move(row), {}};
    }

    // The stored row as GetRegra answers it (loaded rows are the client's "old" values).
    frame::Row stored(const QString &code)
    {
        const frame::DataPacket p = load(QStringLiteral("GetRegra"), {code, QString()});
        // An unknown code gives an empty row, so a caller that indexes the result needs the rule
        // to exist.
        return p.rows.isEmpty() ? frame::Row() : p.rows.first();
    }
};
