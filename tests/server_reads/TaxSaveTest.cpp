/*
 * Sends deltas to SetImpostos and checks what they leave in the database. The helpers build rows
 * in the layout of server::ruleTaxFields(), wrap them as insert, update or delete changes and post
 * them in one call; the "old" side of an update or delete is first fetched through getImpostos, as
 * a client would do. Results are then read back with plain SQL, apart from the server's own
 * reading. The tests cover a full edit cycle, the detail rows that hang on a tax, and refused
 * deltas that must leave the tables as they were.
 */
#include "ReadsFixture.h"

#include "server/methods/MethodsTaxes.h"

#include <functional>

namespace {

// The rule the tests change; details() counts rows of this rule only.
const QString kSales = QStringLiteral("0000000001");

class TaxSaveTest : public ReadsTest
{
protected:
    // Finds a column's position by name, so the tests do not depend on the field order. An unknown
    // name fails the test but returns 0, which keeps the caller's row access within range.
    static qsizetype at(const char *field)
    {
        const QList<frame::FieldDef> fields = server::ruleTaxFields();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields[i].name == QLatin1String(field))
                return i;
        }
        // ADD_FAILURE rather than a fatal assertion, which gtest allows only in functions
        // returning void.
        ADD_FAILURE() << "no field " << field;
        return 0;
    }

    // A tax row as the client sends it: the joined fields travel empty.
    static frame::Row taxRow(const QString &rule, const char *tax, const char *origin,
                             const char *mandatory = "S")
    {
        // One value per declared field; those not set below keep their default value.
        frame::Row row(server::ruleTaxFields().size());
        row[at("CDREGRAFISC")] = rule;
        row[at("CDIMPOSTO")] = QString::fromLatin1(tax);
        row[at("IDORIGEMPRODIMP")] = QString::fromLatin1(origin);
        row[at("IDIMPOBRIGREGRA")] = QString::fromLatin1(mandatory);
        return row;
    }

    // The row as getImpostos delivers it: what the client holds as "old".
    frame::Row loaded(const QString &rule, const char *tax, const char *origin)
    {
        const frame::ValueList answer = array(
            QStringLiteral("getImpostos"),
            {rule, QString::fromLatin1(tax), QStringLiteral("T"), QString::fromLatin1(origin)});
        const frame::DataPacket p = packetAt(answer, 0);
        EXPECT_EQ(p.rows.size(), 1) << tax << "/" << origin;
        // value(0) yields an empty row when nothing was found, where indexing would go out of
        // range. The failure is already recorded above, and a caller can test isEmpty().
        return p.rows.value(0);
    }

    // Puts the whole list into a single delta and a single call, so a case with two changes shows
    // whether they succeed or fail together.
    frame::rpc::Reply save(const QList<frame::DeltaChange> &changes)
    {
        frame::DeltaPacket delta;
        delta.fields = server::ruleTaxFields();
        delta.changes = changes;
        return call(QStringLiteral("SetImpostos"), {frame::Value::fromDelta(delta)});
    }

    // A change holds the operation, the old row and the new row: an insert leaves the old one
    // empty, a delete the new one.
    static frame::DeltaChange insert(frame::Row row) { return {frame::ChangeOp::Insert, {}, row}; }
    static frame::DeltaChange update(frame::Row before, frame::Row after)
    {
        return {frame::ChangeOp::Update, before, after};
    }
    static frame::DeltaChange remove(frame::Row row) { return {frame::ChangeOp::Delete, row, {}}; }

    // Snapshot of the whole table, across rules, as rule/tax/origin/mandatory, for example
    // "0000000001/05/N/S". The fixed ordering lets two snapshots be compared directly.
    QStringList storedTaxes()
    {
        QStringList out;
        QSqlQuery q(db());
        q.exec(
            QStringLiteral("SELECT CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP, IDIMPOBRIGREGRA "
                           "FROM IMPOSTOREGRA ORDER BY 1, 2, 3"));
        while (q.next()) {
            out.append(q.value(0).toString() + u'/' + q.value(1).toString() + u'/' +
                       q.value(2).toString() + u'/' + q.value(3).toString());
        }
        return out;
    }

    qint64 details(const char *table, const char *tax, const char *origin)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDREGRAFISC = '%2' AND "
                                    "CDIMPOSTO = '%3' AND IDORIGEMPRODIMP = '%4'")
                         .arg(QLatin1String(table), kSales, QLatin1String(tax),
                              QLatin1String(origin)))
            .toLongLong();
    }
};

TEST_P(TaxSaveTest, InsertEditAndDeleteATax)
{
    // Queries again on each call, so the same lambda serves before and after the save.
    const auto active = [this] {
        return value(QStringLiteral("SELECT IDATIVREGRAFISC FROM REGRAFISCAL WHERE CDREGRAFISC = "
                                    "'%1'")
                         .arg(kSales))
            .toString();
    };
    // The rule has to start as active, or the "N" expected after the insert would prove nothing.
    ASSERT_EQ(active(), QStringLiteral("S"));
    const frame::rpc::Reply added = save({insert(taxRow(kSales, "05", "N"))});
    ASSERT_TRUE(added.ok) << qPrintable(added.message);
    EXPECT_EQ(active(), QStringLiteral("N")) << "a changed active rule must be checked again";
    frame::Row row = loaded(kSales, "05", "N");
    ASSERT_FALSE(row.isEmpty());
    // taxRow() left this field empty, so the name can only have come from the server's join when
    // the row was read.
    EXPECT_EQ(row[at("NMIMPOSTO")].toString(), QStringLiteral("ICMS Substituição Tributária"));

    // Copies the loaded row and changes one field, so the old and new sides of the update differ
    // in the mandatory flag alone.
    frame::Row optional = row;
    optional[at("IDIMPOBRIGREGRA")] = QStringLiteral("N");
    const frame::rpc::Reply edited = save({update(row, optional)});
    ASSERT_TRUE(edited.ok) << qPrintable(edited.message);
    EXPECT_TRUE(storedTaxes().contains(kSales + QStringLiteral("/05/N/N")));

    // Loaded afresh, because the row held from before the edit still has the old mandatory flag.
    const frame::rpc::Reply removed = save({remove(loaded(kSales, "05", "N"))});
    ASSERT_TRUE(removed.ok) << qPrintable(removed.message);
    // Searching for the code between slashes finds a leftover row of tax 05 under any origin.
    EXPECT_FALSE(storedTaxes().join(u' ').contains(kSales + QStringLiteral("/05/")));
}

// The details belong to the tax row: they follow its origin and go with it.
TEST_P(TaxSaveTest, DetailsFollowTheTaxsOriginAndGoWithIt)
{
    // Both tables must hold a detail row at the start, otherwise the move below would have nothing
    // to carry.
    ASSERT_EQ(details("DADOSFISCPADRAO", "02", "N"), 1);
    ASSERT_EQ(details("DADOSFISCNCM", "02", "N"), 1);
    const frame::Row ipi = loaded(kSales, "02", "N");
    const frame::rpc::Reply moved = save({update(ipi, taxRow(kSales, "02", "E", "N"))});
    ASSERT_TRUE(moved.ok) << qPrintable(moved.message);
    // Counts cannot be negative, so a sum of zero means that neither table kept a row under the
    // old origin.
    EXPECT_EQ(details("DADOSFISCPADRAO", "02", "N") + details("DADOSFISCNCM", "02", "N"), 0);
    EXPECT_EQ(details("DADOSFISCPADRAO", "02", "E"), 1);
    EXPECT_EQ(details("DADOSFISCNCM", "02", "E"), 1);

    const qint64 messages = count(QStringLiteral("MENSDADOSFISC"));
    ASSERT_GT(messages, 0);  // the beer NCM record of ICMS/N has one
    // Taken before the delete, to show that removing 01/N leaves the details of the same tax under
    // origin E alone.
    const qint64 foreignIcms = details("DADOSFISCPADRAO", "01", "E");
    const frame::rpc::Reply removed = save({remove(loaded(kSales, "01", "N"))});
    ASSERT_TRUE(removed.ok) << qPrintable(removed.message);
    for (const char *table : {"DADOSFISCPADRAO", "DADOSFISCNCM", "DADOSFISCPRODUTO"})
        EXPECT_EQ(details(table, "01", "N"), 0) << table;
    // Exactly one message goes with the deleted details; a larger drop would mean that messages of
    // other records were lost.
    EXPECT_EQ(count(QStringLiteral("MENSDADOSFISC")), messages - 1);
    EXPECT_EQ(details("DADOSFISCPADRAO", "01", "E"), foreignIcms);
}

TEST_P(TaxSaveTest, RefusalsChangeNothing)
{
    const QString groupText =
        QStringLiteral("Imposto não cadastrado para o agrupamento de impostos da regra.");
    const QString twinText = QStringLiteral("Imposto já cadastrado para a origem informada.");
    struct Case
    {
        const char *name;
        // A function rather than a ready list, so that loaded() runs when its case is reached and
        // a failure inside it is reported under that case's trace.
        std::function<QList<frame::DeltaChange>()> changes;
        QString message;
    };
    const Case cases[] = {
        {"regra desconhecida",
         [] { return QList{insert(taxRow(QStringLiteral("0000000099"), "01", "N"))}; },
         QStringLiteral("Regra fiscal não cadastrada.")},
        {"imposto fora do agrupamento", [] { return QList{insert(taxRow(kSales, "09", "N"))}; },
         groupText},
        {"imposto desconhecido", [] { return QList{insert(taxRow(kSales, "77", "N"))}; },
         QStringLiteral("Imposto não cadastrado.")},
        {"origem repetida", [] { return QList{insert(taxRow(kSales, "01", "N"))}; }, twinText},
        {"origem repetida no mesmo delta",
         [] {
             // Tax 05/N is not stored beforehand, so the duplicate can only be found by taking the
             // first insert of the same delta into account.
             return QList{insert(taxRow(kSales, "05", "N")), insert(taxRow(kSales, "05", "N"))};
         },
         twinText},
        {"origem inválida", [] { return QList{insert(taxRow(kSales, "05", "X"))}; },
         QStringLiteral("A origem do imposto deve ser N (Nacional) ou E (Estrangeira).")},
        {"inclusão válida seguida de recusada",
         [] {
             // The first insert is acceptable by itself; the unchanged snapshot shows that it does
             // not survive the refusal of the second.
             return QList{insert(taxRow(kSales, "05", "N")), insert(taxRow(kSales, "09", "N"))};
         },
         groupText},
        {"troca do imposto",
         [this] { return QList{update(loaded(kSales, "02", "N"), taxRow(kSales, "05", "N"))}; },
         QStringLiteral(
             "O imposto de uma regra fiscal não pode ser trocado: exclua-o e inclua o novo.")},
        {"troca para uma origem já cadastrada",
         [this] { return QList{update(loaded(kSales, "01", "E"), taxRow(kSales, "01", "N"))}; },
         twinText},
        {"exclusão válida seguida de inclusão recusada",
         [this] {
             // Deleting 02/N would also take its detail rows, so here the count of DADOSFISCPADRAO
             // matters as much as the tax list.
             return QList{remove(loaded(kSales, "02", "N")), insert(taxRow(kSales, "09", "N"))};
         },
         groupText},
    };
    // Taken once for the whole table of cases: each refusal must restore this state, which is also
    // the starting point of the next case.
    const QStringList taxesBefore = storedTaxes();
    const qint64 detailsBefore = count(QStringLiteral("DADOSFISCPADRAO"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const frame::rpc::Reply reply = save(c.changes());
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, 1);
        EXPECT_EQ(reply.message, c.message);
        EXPECT_EQ(storedTaxes(), taxesBefore);
        EXPECT_EQ(count(QStringLiteral("DADOSFISCPADRAO")), detailsBefore);
    }
}

INSTANTIATE_FOR_BACKENDS(TaxSaveTest);

}  // namespace
