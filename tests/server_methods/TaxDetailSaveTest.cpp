/*
 * Drives each save through the server and then reads the tables back, because a reply alone does
 * not show what was kept. Most tests build on the fixture's valid record and change one thing, so
 * that a refusal points to a single cause. Error code 1 marks a failed check and code 2 a conflict
 * with stored data. Several tests loop over the levels within one database, so rows saved for an
 * earlier level or case are still there for the next.
 */
#include "TaxDetailFixture.h"

// The saves of the three tax detail levels, as any caller makes them: the round trip, the
// conflict of a stale change, and the checks the server makes again (overlap, references),
// each refusal keeping nothing of its delta.

namespace {

using Cells = QHash<QString, QVariant>;

// Adds a save that answers the row as stored, which later updates and deletes need as their before
// row.
class TaxDetailSaveTest : public TaxDetailMethodsTest
{
protected:
    // Saves a new record and answers its stored row.
    frame::Row saved(const Level &l, double from, double to, const Cells &changes = {})
    {
        const frame::rpc::Reply reply = save(l, {insert(rowOf(l, record(l, from, to, changes)))});
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that answers a row.
        EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
        for (const frame::Row &row : stored(l)) {
            // The reply holds the key the server assigned, which picks the new record out of any
            // others loaded. stored() asks for tax "01", so a record changed to another tax would
            // not be found here.
            if (cell(l, row, "NRSEQDADOSFISC").toString() == reply.result.toString())
                return row;
        }
        ADD_FAILURE() << "saved record not found";
        // An empty row signals the failure. Callers should check it before they read cells from
        // it.
        return {};
    }
};

TEST_P(TaxDetailSaveTest, InsertUpdateDeleteRoundTripAtEachLevel)
{
    for (int i = 0; i < kLevels; ++i) {
        const Level &l = level(i);
        SCOPED_TRACE(l.name);
        frame::rpc::Reply reply = save(l, {insert(rowOf(l, record(l, 0, 1000)))});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        const QString sequence = reply.result.toString();
        EXPECT_EQ(sequence.size(), 10) << "the key the server assigned";
        QList<frame::Row> rows = stored(l);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(cell(l, rows.at(0), "NRSEQDADOSFISC").toString(), sequence);
        // The record sent no description: the load finds it through CST "00" of the tax's NF-e
        // code.
        EXPECT_EQ(cell(l, rows.at(0), "DSSITUTRIB").toString(), QStringLiteral("Tributada"));
        EXPECT_DOUBLE_EQ(cell(l, rows.at(0), "VRFIMFAIXA").toDouble(), 1000);

        const frame::Row loaded = rows.at(0);
        // Only the rate changes, from 18 to 12. The loaded row goes along untouched as the before
        // row.
        const frame::Row edited = withCells(l, loaded, {{QStringLiteral("VRALIQUOTA"), 12.0}});
        reply = save(l, {update(loaded, edited)});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        EXPECT_EQ(reply.result.toString(), sequence) << "an update answers its own key";
        rows = stored(l);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(cell(l, rows.at(0), "VRALIQUOTA").toDouble(), 12);

        // Gives the record a message directly in the table, so that the delete below has something
        // to take with it.
        sql(QStringLiteral("INSERT INTO MENSDADOSFISC (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, "
                           "NRSEQMSG, DSMENSAGEM) VALUES (?, '01', ?, '0001', 'Texto')"),
            {rule(), sequence});
        reply = save(l, {remove(rows.at(0))});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        EXPECT_EQ(reply.result.toString(), QString()) << "a delete answers no key";
        EXPECT_TRUE(stored(l).isEmpty());
        EXPECT_EQ(count(QStringLiteral("MENSDADOSFISC")), 0) << "the messages go with the record";
    }
}

TEST_P(TaxDetailSaveTest, StaleChangeIsAConflictAndKeepsNothing)
{
    for (int i = 0; i < kLevels; ++i) {
        const Level &l = level(i);
        SCOPED_TRACE(l.name);
        const frame::Row loaded = saved(l, 0, 1000);
        ASSERT_FALSE(loaded.isEmpty());
        // Another user's edit, played by direct SQL: the stored rate is now 7, while the loaded
        // row still says 18.
        sql(QStringLiteral("UPDATE %1 SET VRALIQUOTA = 7").arg(l.level().read.table));
        // The range 2000–3000 does not meet the stored 0–1000, so this insert is acceptable and
        // only the stale change can make the save fail.
        const frame::Row fresh = rowOf(l, record(l, 2000, 3000));
        const frame::Row edited = withCells(l, loaded, {{QStringLiteral("VRALIQUOTA"), 12.0}});
        // An update and a delete are each tried after the good insert, so the server must undo
        // work it had already accepted.
        for (const frame::DeltaChange &stale : {update(loaded, edited), remove(loaded)}) {
            const frame::rpc::Reply reply = save(l, {insert(fresh), stale});
            EXPECT_FALSE(reply.ok);
            EXPECT_EQ(reply.code, 2);
            const QList<frame::Row> rows = stored(l);
            ASSERT_EQ(rows.size(), 1) << "the insert before the conflict is not kept";
            // The other edit survives: neither the stale update to 12 nor the delete reached the
            // row.
            EXPECT_DOUBLE_EQ(cell(l, rows.at(0), "VRALIQUOTA").toDouble(), 7);
        }
    }
}

TEST_P(TaxDetailSaveTest, OverlapIsRefusedWhateverTheCaller)
{
    struct Case
    {
        int level;
        double from, to;
        Cells changes;
        const char *message;  // null: accepted
    };
    // Each level already holds 0–1000. Both ends belong to a range, so 1000–1000 is refused and
    // 1000.01–2000 accepted. Another NCM, another origin or a VRRANG range of 5–9 beside 0–0 makes
    // the record a different one, even where the values overlap. Accepted records stay for the
    // later cases, so a new case that should pass must avoid them as well.
    const Case cases[] = {
        {0, 500, 2000, {}, "Item padrão já cadastrado para o respectivo imposto."},
        {0, 1000, 1000, {}, "Item padrão já cadastrado para o respectivo imposto."},
        {0, 1000.01, 2000, {}, nullptr},
        {1, 0, 10, {}, "Classificação Fiscal já cadastrada."},
        {1, 0, 10, {{QStringLiteral("CDCLASFISC"), QStringLiteral("01012900")}}, nullptr},
        {1,
         0,
         10,
         {{QStringLiteral("VRRANGINI"), 5.0}, {QStringLiteral("VRRANGFIM"), 9.0}},
         nullptr},
        {2, 999, 1500, {}, "Produto já cadastrado."},
        {2, 0, 10, {{QStringLiteral("IDORIGEMPRODIMP"), QStringLiteral("E")}}, nullptr},
    };
    // Registers ICMS for origin 'E' as well. Otherwise the last case would be refused for its
    // origin before showing that origins do not overlap.
    sql(
        QStringLiteral("INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP) "
                       "VALUES ('0000000001', '01', 'E')"));
    for (int i = 0; i < kLevels; ++i)
        ASSERT_FALSE(saved(level(i), 0, 1000).isEmpty());
    for (const Case &c : cases) {
        const Level &l = level(c.level);
        SCOPED_TRACE(testing::Message() << l.name << " " << c.from << "-" << c.to);
        // Counted for each case, since accepted cases add rows to the table as the loop goes on.
        const qint64 before = count(l.level().read.table);
        const frame::rpc::Reply reply =
            save(l, {insert(rowOf(l, record(l, c.from, c.to, c.changes)))});
        if (!c.message) {
            EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
            EXPECT_EQ(count(l.level().read.table), before + 1);
            continue;
        }
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, 1);
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
        EXPECT_EQ(count(l.level().read.table), before);
    }
}

// Two records of one delta are checked against each other as the delta leaves them.
TEST_P(TaxDetailSaveTest, RecordsOfOneDeltaMayNotOverlapEachOther)
{
    // The table is empty here, so 50–150 can only clash with the 0–100 sent in the same delta.
    const Level &l = level(1);
    frame::rpc::Reply reply =
        save(l, {insert(rowOf(l, record(l, 0, 100))), insert(rowOf(l, record(l, 50, 150)))});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.message, QStringLiteral("Classificação Fiscal já cadastrada."));
    EXPECT_TRUE(stored(l).isEmpty());

    // Moving the first out of the way in the same delta lets the second in.
    const frame::Row first = saved(l, 0, 100);
    // The first record shrinks to 0–40, which leaves 50–150 free. Checked against the stored 0–100
    // instead, the insert would be refused.
    reply = save(l, {update(first, withCells(l, first, {{QStringLiteral("VRFIMFAIXA"), 40.0}})),
                     insert(rowOf(l, record(l, 50, 150)))});
    EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
    EXPECT_EQ(stored(l).size(), 2);
}

TEST_P(TaxDetailSaveTest, BadReferenceRefusesTheWholeDelta)
{
    struct Case
    {
        int level;
        Cells changes;
        const char *message;
    };
    const QString unknown = QStringLiteral("9999");
    // Each case breaks one reference. Tax '02' fails on its CST, because the record's '00' is not
    // registered for IPI. State 'XX' and municipality 7107 with RJ come with a valid country, so
    // the check reaches the state or the municipality. Origin 'E' fails because SetUp registers
    // the taxes for 'N' only.
    const Case cases[] = {
        {0,
         {{QStringLiteral("CDSITUTRIB"), QStringLiteral("90")}},
         "CST não cadastrado para o imposto."},
        {0,
         {{QStringLiteral("CDIMPOSTO"), QStringLiteral("02")}},
         "CST não cadastrado para o imposto."},
        {0, {{QStringLiteral("CDFISCAL"), QStringLiteral("4")}}, "Código Fiscal não cadastrado."},
        {0, {{QStringLiteral("CDFISCOPER"), QStringLiteral("999")}}, "CFOP não cadastrado."},
        {0, {{QStringLiteral("CDPAISORIG"), unknown}}, "País não cadastrado."},
        {0,
         {{QStringLiteral("CDPAISDEST"), QStringLiteral("1058")},
          {QStringLiteral("SGESTADEST"), QStringLiteral("XX")}},
         "Estado não cadastrado para o país informado."},
        {0,
         {{QStringLiteral("CDPAISORIG"), QStringLiteral("1058")},
          {QStringLiteral("SGESTAORIG"), QStringLiteral("RJ")},
          {QStringLiteral("CDMUNIORIG"), QStringLiteral("7107")}},
         "Município não cadastrado para o país e estado informados."},
        {0,
         {{QStringLiteral("IDORIGEMPRODIMP"), QStringLiteral("E")}},
         "Imposto não cadastrado na regra fiscal para a origem informada."},
        {1,
         {{QStringLiteral("CDCLASFISC"), QStringLiteral("99999999")}},
         "Classificação Fiscal (NCM) não cadastrada."},
        {1,
         {{QStringLiteral("CDCLASFISC"), QString()}},
         "Classificação Fiscal (NCM) deve ser informada."},
        {2,
         {{QStringLiteral("CDPRODUTO"), QStringLiteral("0000000099")}},
         "Produto não cadastrado."},
    };
    for (const Case &c : cases) {
        const Level &l = level(c.level);
        SCOPED_TRACE(c.message);
        // The first record is good: the second's refusal must take it back too.
        const frame::rpc::Reply reply = save(l, {insert(rowOf(l, record(l, 0, 10))),
                                                 insert(rowOf(l, record(l, 20, 30, c.changes)))});
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
        // The table can be expected empty in every case because no case keeps a row, not even its
        // good first one.
        EXPECT_EQ(count(l.level().read.table), 0);
        // An accepted insert turns the rule inactive, so a refused delta must leave that flag
        // alone too.
        EXPECT_EQ(ruleActive(), QStringLiteral("S"));
    }
}

// The screen keeps a refused change pending and sends it again with the next one: the server
// takes the two together once the first is put right.
TEST_P(TaxDetailSaveTest, RefusedChangeGoesThroughWithTheNextOne)
{
    const Level &l = level(0);
    ASSERT_FALSE(saved(l, 0, 100).isEmpty());
    // 50–150 meets the stored 0–100 and is refused.
    frame::rpc::Reply reply = save(l, {insert(rowOf(l, record(l, 50, 150)))});
    ASSERT_FALSE(reply.ok);
    // The refused record comes back as 101–150 together with a new 151–200. Neither meets the
    // other or the stored 0–100, so all three remain.
    reply = save(l, {insert(rowOf(l, record(l, 101, 150))), insert(rowOf(l, record(l, 151, 200)))});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    const QList<frame::Row> rows = stored(l);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(cell(l, rows.at(2), "NRSEQDADOSFISC").toString(), reply.result.toString())
        << "the key of the last record of the delta";
    EXPECT_DOUBLE_EQ(cell(l, rows.at(2), "VRINIFAIXA").toDouble(), 151);
}

// The CFOP is the screen's business only for taxes whose NF-e code is "00".
TEST_P(TaxDetailSaveTest, CfopOfAnotherNfeTaxIsLeftAlone)
{
    // CFOP 999 is not registered and is refused for tax '01'. Tax '02' has NF-e code '50', so the
    // same value passes. The CST is changed to '50' because '00' is not valid for that tax.
    const Level &l = level(0);
    const frame::rpc::Reply reply = save(
        l, {insert(rowOf(l, record(l, 0, 10,
                                   {{QStringLiteral("CDIMPOSTO"), QStringLiteral("02")},
                                    {QStringLiteral("CDSITUTRIB"), QStringLiteral("50")},
                                    {QStringLiteral("CDFISCOPER"), QStringLiteral("999")}})))});
    EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
}

TEST_P(TaxDetailSaveTest, UpdateMayNotMoveARecordToAnotherRuleOrTax)
{
    const Level &l = level(0);
    const frame::Row loaded = saved(l, 0, 10);
    sql(
        QStringLiteral("INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP) "
                       "VALUES ('0000000001', '02', 'E')"));
    const frame::rpc::Reply reply = save(
        l, {update(loaded,
                   withCells(l, loaded, {{QStringLiteral("CDIMPOSTO"), QStringLiteral("02")}}))});
    EXPECT_FALSE(reply.ok);
    // The record is still found under tax '01', so the refused move left it where it was.
    EXPECT_EQ(cell(l, stored(l).value(0), "CDIMPOSTO").toString(), QStringLiteral("01"));
}

TEST_P(TaxDetailSaveTest, ChangedDetailsMakeTheActiveRuleInactive)
{
    for (int i = 0; i < kLevels; ++i) {
        const Level &l = level(i);
        SCOPED_TRACE(l.name);
        // Needed on each pass, because the delete at the end of the previous level leaves the rule
        // inactive.
        activateRule();
        const frame::Row loaded = saved(l, 0, 10);
        EXPECT_EQ(ruleActive(), QStringLiteral("N")) << "after an insert";
        activateRule();
        // Before and after are the same row. The save is accepted, but without a real difference
        // the rule must stay active.
        ASSERT_TRUE(save(l, {update(loaded, loaded)}).ok);
        EXPECT_EQ(ruleActive(), QStringLiteral("S")) << "an update that changes nothing";
        ASSERT_TRUE(save(l, {remove(loaded)}).ok);
        EXPECT_EQ(ruleActive(), QStringLiteral("N")) << "after a delete";
    }
    // The insert and the delete each turn the rule off, which makes 2 × 3 levels = 6 entries. The
    // check is a minimum, so further audit rows for the table do no harm.
    EXPECT_GE(value(QStringLiteral("SELECT COUNT(*) FROM AUDITLOG WHERE NMTABELA = 'REGRAFISCAL'"))
                  .toInt(),
              6)
        << "each deactivation is audited";
}

// The NCM save's empty-field list describes the screen's last post, not the delta: what is
// stored is what the delta carries.
TEST_P(TaxDetailSaveTest, NcmEmptyFieldListDoesNotChangeWhatIsStored)
{
    // The list sent below names SGUNIDEMB and VRALIQUOTA as empty while the delta gives them "CX"
    // and 18. The delta's values must be the ones stored.
    const Level &l = level(1);
    const frame::rpc::Reply reply = save(
        l,
        {insert(rowOf(l, record(l, 0, 10, {{QStringLiteral("SGUNIDEMB"), QStringLiteral("CX")}})))},
        QStringLiteral("SGUNIDEMB|VRALIQUOTA|CDCEST|"));
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    const frame::Row row = stored(l).value(0);
    EXPECT_EQ(cell(l, row, "SGUNIDEMB").toString(), QStringLiteral("CX"));
    EXPECT_DOUBLE_EQ(cell(l, row, "VRALIQUOTA").toDouble(), 18);
    // A delete has no new values, and a list naming a field must not make it fail.
    EXPECT_TRUE(save(l, {remove(row)}, QStringLiteral("CDCEST|")).ok) << "a stale list on delete";
}

INSTANTIATE_FOR_BACKENDS(TaxDetailSaveTest);

}  // namespace
