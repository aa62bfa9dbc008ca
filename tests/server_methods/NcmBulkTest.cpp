/*
 * Drives the bulk operations on NCM records through server calls and checks the answer, the rows
 * left in the tables and the rule's active flag. The fixture registers ten extra NCM codes as
 * targets, stores source records with a message, and folds a reply into one short string that a
 * test can compare. Successful runs cover copying from an NCM, a product and a CFOP record, and
 * removal by tax or CFOP. The last two tests compare a snapshot taken before a failing operation
 * with one taken after it, to show that a list is handled as a whole or not at all.
 */
#include "TaxDetailFixture.h"

// "Operação por NCM" on the server, as any caller makes it: copies of an NCM or product record
// to chosen NCMs (skipping those where the copy would overlap), removals of chosen NCMs'
// records, and the refusals that keep nothing.

namespace {

using Cells = QHash<QString, QVariant>;

class NcmBulkTest : public TaxDetailMethodsTest
{
protected:
    // The tests use the targets by index, and the failure test below breaks the copy at the middle
    // one.
    static constexpr int kTargets = 10;

    void SetUp() override
    {
        TaxDetailMethodsTest::SetUp();
        // The inserts below need a working database, so a skipped or failed base set-up ends here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The targets have to be registered in CLASFISC, since an operation refuses a list holding
        // a code that is not there.
        for (int i = 0; i < kTargets; ++i)
            sql(QStringLiteral("INSERT INTO CLASFISC (CDCLASFISC, DSCLASFISC) VALUES (?, ?)"),
                {target(i), QStringLiteral("Alvo %1").arg(i)});
    }

    // The index is padded to two digits to keep the code at eight characters: target(3) is
    // "99000003".
    static QString target(int i) { return QStringLiteral("990000%1").arg(i, 2, 10, QChar(u'0')); }
    // The upper bound is left out: targets(0, 3) gives "99000000,99000001,99000002".
    static QString targets(int from, int to)
    {
        QStringList codes;
        for (int i = from; i < to; ++i)
            codes.append(target(i));
        return codes.join(u',');
    }

    const Level &ncmLevel() { return level(1); }
    const Level &productLevel() { return level(2); }

    // A stored record of the level (ICMS of the rule) with one message; its sequence.
    QString source(const Level &l, double from, double to, const Cells &changes = {})
    {
        const frame::rpc::Reply reply = save(l, {insert(rowOf(l, record(l, from, to, changes)))});
        EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
        const QString sequence = reply.result.toString();
        // The message is written directly, under the sequence the save returned. The column of the
        // scope that does not apply gets a null string, so the row belongs to an NCM or to a
        // product but not to both.
        sql(QStringLiteral("INSERT INTO MENSDADOSFISC (CDREGRAFISC, CDIMPOSTO, NRSEQDADOSFISC, "
                           "NRSEQMSG, CDCLASFISC, CDPRODUTO, DSMENSAGEM) VALUES "
                           "(?, '01', ?, '0001', ?, ?, 'Texto do registro')"),
            {rule(), sequence, l.level().scopeColumn == u"CDCLASFISC" ? ncm() : QString(),
             l.level().scopeColumn == u"CDPRODUTO" ? product() : QString()});
        // The rule is made active last, so an 'N' read after the operation under test shows that
        // the operation changed it.
        activateRule();
        return sequence;
    }

    frame::rpc::Reply replicateNcm(const QString &sequence, const QString &list)
    {
        return call(QStringLiteral("setReplicaImpostoNCM"),
                    {rule(), QStringLiteral("01"), ncm(), sequence, list});
    }

    // The answer's counts and skipped codes, as "done/skipped/codes".
    static QString outcome(const frame::rpc::Reply &reply)
    {
        // A refusal or an answer of the wrong shape is turned into text as well, so a failed
        // comparison prints the reason. Two copies with target 1 skipped read as "2/1/99000001".
        if (!reply.ok)
            return QStringLiteral("erro: ") + reply.message;
        const QList<frame::Value> a = reply.result.toArray();
        if (a.size() != 3)
            return QStringLiteral("resposta de %1 elementos").arg(a.size());
        return QStringLiteral("%1/%2/%3")
            .arg(a.at(0).toString(), a.at(1).toString(), a.at(2).toString());
    }

    qint64 rowsOf(const QString &table, const QString &ncmCode)
    {
        // A table name cannot be a bound parameter, so it is placed in the text and the code alone
        // is bound.
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDCLASFISC = ?").arg(table),
                     {ncmCode})
            .toLongLong();
    }

    // What a refused operation must leave as it was.
    QString snapshot()
    {
        QStringList parts;
        // The audit log is counted too, so a refused operation must not leave an audit entry
        // behind. The rule's active flag is added because it can change without any row count
        // moving.
        for (const char *table :
             {"DADOSFISCNCM", "MENSDADOSFISC", "CFOPREGRANCM", "MENSCFOPREGRA", "AUDITLOG"})
            parts.append(QString::number(count(QLatin1String(table))));
        parts.append(ruleActive());
        return parts.join(u' ');
    }

    // A CFOP record is identified by rule, NCM and flag and has no sequence. Its message repeats
    // those keys, with an empty string and not a null for the product.
    void addNcmCfop(const QString &ncmCode, const char *interstate, const char *cfop)
    {
        sql(QStringLiteral("INSERT INTO CFOPREGRANCM (CDREGRAFISC, CDCLASFISC, IDCFOPINTEREST, "
                           "CDFISCOPER) VALUES (?, ?, ?, ?)"),
            {rule(), ncmCode, QString::fromLatin1(interstate), QString::fromLatin1(cfop)});
        sql(QStringLiteral("INSERT INTO MENSCFOPREGRA (CDREGRAFISC, CDCLASFISC, CDPRODUTO, "
                           "IDCFOPINTEREST, NRSEQMSG, DSMENSAGEM) VALUES (?, ?, '', ?, '0001', "
                           "'Mensagem do CFOP')"),
            {rule(), ncmCode, QString::fromLatin1(interstate)});
    }
};

TEST_P(NcmBulkTest, NcmListOffersEveryCodeUnmarked)
{
    const frame::DataPacket list = load(QStringLiteral("getClassFiscLista"));
    ASSERT_EQ(list.fields.size(), 3);
    EXPECT_EQ(list.fields.at(0).name, QStringLiteral("IDMARCADO"));
    EXPECT_EQ(list.fields.at(2).size, 50);
    const QStringList codes = column(list, "CDCLASFISC");
    // Two codes are there before this fixture adds its ten, so twelve are expected.
    EXPECT_EQ(codes.size(), 2 + kTargets);
    EXPECT_EQ(codes.first(), QStringLiteral("01012100")) << "in code order";
    // The count of 'N' has to equal the number of rows, which means that no code comes marked.
    EXPECT_EQ(column(list, "IDMARCADO").count(QStringLiteral("N")), codes.size());
}

TEST_P(NcmBulkTest, ReplicationCopiesTheRecordAndItsMessagesToEachChosenNcm)
{
    // The quantity range end is set to 50 so that the copies can be checked for a value this test
    // chose.
    const QString sequence = source(ncmLevel(), 0, 1000, {{QStringLiteral("VRRANGFIM"), 50.0}});
    // Blanks, a repeated code and an empty entry are read as the list's three codes.
    const frame::rpc::Reply reply = replicateNcm(
        sequence, target(0) + u", " + target(1) + u",," + target(0) + u',' + target(2));
    // The list has five entries: a repeated code is neither copied twice nor reported as skipped,
    // and the empty entry is not an error.
    EXPECT_EQ(outcome(reply), QStringLiteral("3/0/"));
    QStringList sequences;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(qPrintable(target(i)));
        EXPECT_EQ(rowsOf(QStringLiteral("DADOSFISCNCM"), target(i)), 1);
        EXPECT_EQ(rowsOf(QStringLiteral("MENSDADOSFISC"), target(i)), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT VRALIQUOTA FROM DADOSFISCNCM WHERE CDCLASFISC = ?"),
                        {target(i)})
                      .toDouble(),
                  18.0);
        EXPECT_EQ(value(QStringLiteral("SELECT VRRANGFIM FROM DADOSFISCNCM WHERE CDCLASFISC = ?"),
                        {target(i)})
                      .toDouble(),
                  50.0);
        // Joining on the sequence finds a message only if it was stored under the sequence of the
        // copy. A message still carrying the source's sequence would give no row for the target.
        sequences.append(value(QStringLiteral("SELECT m.NRSEQDADOSFISC FROM MENSDADOSFISC m JOIN "
                                              "DADOSFISCNCM d ON d.NRSEQDADOSFISC = "
                                              "m.NRSEQDADOSFISC WHERE d.CDCLASFISC = ?"),
                               {target(i)})
                             .toString());
    }
    sequences.removeDuplicates();
    EXPECT_EQ(sequences.size(), 3) << "each copy has a sequence of its own, its message follows";
    // The three sequences differ from one another and from the source's, so a copy cannot be
    // mistaken for the original.
    EXPECT_FALSE(sequences.contains(sequence));
    EXPECT_EQ(rowsOf(QStringLiteral("DADOSFISCNCM"), ncm()), 1) << "the source stays";
    EXPECT_EQ(ruleActive(), QStringLiteral("N")) << "a changed active rule is stored inactive";
}

TEST_P(NcmBulkTest, ReplicationSkipsTargetsWhereTheCopyWouldOverlap)
{
    // The target's own record, and whether the copy of a 0..1000 record may stand beside it.
    struct Case
    {
        const char *what;
        double from, to;
        bool copied;
    };
    // The source covers 0 to 1000. A range of 500 to 2000 shares 500 to 1000 with it and blocks
    // the copy, while one starting at 1001 leaves both free to stand together.
    const Case cases[] = {
        {"faixa de valores sobreposta", 500, 2000, false},
        {"mesma faixa de valores", 0, 1000, false},
        {"faixa de valores distinta", 1001, 2000, true},
    };
    const QString sequence = source(ncmLevel(), 0, 1000);
    QStringList expectedSkipped;
    int expectedCopies = 1;  // target(kTargets - 1) has nothing
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // The NCM in the record is replaced by the target's code, so each case's range is stored
        // under its own target before the copy is tried.
        const frame::rpc::Reply reply =
            save(ncmLevel(),
                 {insert(rowOf(ncmLevel(), record(ncmLevel(), cases[i].from, cases[i].to,
                                                  {{QStringLiteral("CDCLASFISC"), target(i)}})))});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        if (cases[i].copied)
            ++expectedCopies;
        else
            expectedSkipped.append(target(i));
    }
    activateRule();
    // The list holds the three case targets, one target without records and the source's own NCM,
    // so copied and skipped codes are mixed in one call.
    const QString list =
        targets(0, int(std::size(cases))) + u',' + target(kTargets - 1) + u',' + ncm();
    expectedSkipped.append(ncm());  // the source's own NCM: the copy is the source itself
    // With the cases above this is "2/3/99000000,99000001,01012100": the skipped codes come back
    // in the order of the list.
    EXPECT_EQ(outcome(replicateNcm(sequence, list)), QStringLiteral("%1/%2/%3")
                                                         .arg(expectedCopies)
                                                         .arg(expectedSkipped.size())
                                                         .arg(expectedSkipped.join(u',')));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        // A target that took the copy has its own record and the new one; a skipped target still
        // has just its own.
        EXPECT_EQ(rowsOf(QStringLiteral("DADOSFISCNCM"), target(i)), cases[i].copied ? 2 : 1);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("DADOSFISCNCM"), ncm()), 1);
}

TEST_P(NcmBulkTest, ProductRecordIsCopiedToTheChosenNcm)
{
    const QString sequence = source(productLevel(), 0, 1000);
    // This call takes the product where the NCM call takes its source code, and gets one target.
    const frame::rpc::Reply reply =
        call(QStringLiteral("setReplicaNCM"),
             {rule(), QStringLiteral("01"), product(), sequence, target(3)});
    EXPECT_EQ(outcome(reply), QStringLiteral("1/0/"));
    EXPECT_EQ(rowsOf(QStringLiteral("DADOSFISCNCM"), target(3)), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("MENSDADOSFISC"), target(3)), 1);
    // The copied message belongs to the NCM, so the product code of the source message must not
    // come along.
    EXPECT_TRUE(value(QStringLiteral("SELECT CDPRODUTO FROM MENSDADOSFISC WHERE CDCLASFISC = ?"),
                      {target(3)})
                    .isNull());
    EXPECT_TRUE(value(QStringLiteral("SELECT VRRANGFIM FROM DADOSFISCNCM WHERE CDCLASFISC = ?"),
                      {target(3)})
                    .isNull())
        << "a product record has no quantity range";
    // The product's record stays, as this is a copy and not a move.
    EXPECT_EQ(count(QStringLiteral("DADOSFISCPRODUTO")), 1);
}

TEST_P(NcmBulkTest, NcmCfopRecordIsCopiedWhereTheNcmHasNoneOfItsFlag)
{
    addNcmCfop(ncm(), "E", "102");
    addNcmCfop(target(1), "E", "403");  // in the way
    // The comparison is by NCM and flag together, so this "I" record leaves room for the copied
    // "E" one.
    addNcmCfop(target(2), "I", "403");  // another flag: not in the way
    activateRule();
    const frame::rpc::Reply reply = call(QStringLiteral("setReplicaNCMCFOP"),
                                         {rule(), ncm(), QStringLiteral("E"), targets(0, 3)});
    // Of targets 0 to 2, number 1 already has an "E" record and is skipped; the other two get a
    // copy.
    EXPECT_EQ(outcome(reply), QStringLiteral("2/1/%1").arg(target(1)));
    EXPECT_EQ(value(QStringLiteral("SELECT CDFISCOPER FROM CFOPREGRANCM WHERE CDCLASFISC = ? AND "
                                   "IDCFOPINTEREST = 'E'"),
                    {target(1)})
                  .toString(),
              QStringLiteral("403"))
        << "the record in the way is kept";
    for (int i : {0, 2}) {
        EXPECT_EQ(value(QStringLiteral("SELECT CDFISCOPER FROM CFOPREGRANCM WHERE CDCLASFISC = ? "
                                       "AND IDCFOPINTEREST = 'E'"),
                        {target(i)})
                      .toString(),
                  QStringLiteral("102"));
        // Filtering by flag leaves out the message that target 2 already had for its "I" record,
        // so the one counted is the copy's.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MENSCFOPREGRA WHERE CDCLASFISC = ? "
                                       "AND IDCFOPINTEREST = 'E'"),
                        {target(i)})
                      .toLongLong(),
                  1);
    }
    EXPECT_EQ(ruleActive(), QStringLiteral("N"));
}

TEST_P(NcmBulkTest, ExclusionRemovesTheChosenNcmsRecordsOnly)
{
    for (int i = 0; i < 3; ++i) {
        // The second tax is there as a control: the removals below name tax 01, so records of 02
        // have to survive. The CST is chosen with the tax, 00 for the first and 50 for the second.
        for (const char *tax : {"01", "02"}) {
            const frame::rpc::Reply reply = save(
                ncmLevel(),
                {insert(rowOf(ncmLevel(),
                              record(ncmLevel(), 0, 1000,
                                     {{QStringLiteral("CDCLASFISC"), target(i)},
                                      {QStringLiteral("CDIMPOSTO"), QLatin1String(tax)},
                                      {QStringLiteral("CDSITUTRIB"),
                                       QLatin1String(tax) == u"01" ? QStringLiteral("00")
                                                                   : QStringLiteral("50")}})))});
            ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
            sql(QStringLiteral("INSERT INTO MENSDADOSFISC (CDREGRAFISC, CDIMPOSTO, "
                               "NRSEQDADOSFISC, NRSEQMSG, CDCLASFISC, DSMENSAGEM) VALUES "
                               "(?, ?, ?, '0001', ?, 'Texto')"),
                {rule(), QString::fromLatin1(tax), reply.result.toString(), target(i)});
        }
        addNcmCfop(target(i), "E", "102");
    }
    activateRule();
    // Removing ICMS of targets 0 and 5 (5 has nothing), then ICMS of 1 alone, then the CFOPs.
    EXPECT_EQ(outcome(call(QStringLiteral("setExclusaoNCMImposto"),
                           {rule(), QStringLiteral("01"), QString(target(0) + u',' + target(5))})),
              QStringLiteral("1/1/%1").arg(target(5)));
    // Read straight after the first removal, so the change of state is due to that call and not to
    // the ones that follow.
    EXPECT_EQ(ruleActive(), QStringLiteral("N"));
    // This call takes a single code, and it comes before the tax; in setExclusaoNCMImposto the tax
    // comes before the list.
    EXPECT_EQ(
        outcome(call(QStringLiteral("setExclusaoNCM"), {rule(), target(1), QStringLiteral("01")})),
        QStringLiteral("1/0/"));
    // Counts rows of tax 01 alone, whereas rowsOf counts those of both taxes.
    const auto detailsOf = [this](int i, const char *table) {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDCLASFISC = ? AND CDIMPOSTO "
                                    "= '01'")
                         .arg(QLatin1String(table)),
                     {target(i)})
            .toLongLong();
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(qPrintable(target(i)));
        // Targets 0 and 1 lost their tax 01 record in the two calls above, and target 2 was not
        // named in either.
        const qint64 left = i < 2 ? 0 : 1;
        EXPECT_EQ(detailsOf(i, "DADOSFISCNCM"), left);
        EXPECT_EQ(detailsOf(i, "MENSDADOSFISC"), left) << "the messages go with the records";
        // Targets 0 and 1 are left with the record of tax 02, and target 2 with both.
        EXPECT_EQ(rowsOf(QStringLiteral("DADOSFISCNCM"), target(i)), left + 1)
            << "the other tax's record stays";
    }
    EXPECT_EQ(outcome(call(QStringLiteral("setExclusaoNCMCFOP"), {rule(), targets(1, 3)})),
              QStringLiteral("2/0/"));
    // Targets 1 and 2 were cleared, so what remains is the CFOP record of target 0 and, below, its
    // message.
    EXPECT_EQ(count(QStringLiteral("CFOPREGRANCM")), 1);
    EXPECT_EQ(count(QStringLiteral("MENSCFOPREGRA")), 1);
}

// Every operation over a list, with a chosen code that is not registered in the middle, an
// empty choice or an unknown rule: refused, with nothing of what came before it kept.
TEST_P(NcmBulkTest, RefusedOperationChangesNothing)
{
    const QString sequence = source(ncmLevel(), 0, 1000);
    const QString productSequence = source(productLevel(), 0, 1000);
    addNcmCfop(ncm(), "E", "102");
    // The "I" records give the CFOP removal something to delete, and do not stand in the way of
    // copying the "E" record.
    for (int i = 0; i < kTargets; ++i)
        addNcmCfop(target(i), "I", "403");
    // Four registered codes come before the unknown one and six after it, so handling the list
    // code by code without undoing would leave traces of the first four.
    const QString middle = targets(0, 4) + u",88888888," + targets(4, kTargets);
    const QString unregistered = QStringLiteral("88888888 não está cadastrada");
    struct Case
    {
        const char *method;
        frame::ValueList args;
        QString refusal;
    };
    const QString tax = QStringLiteral("01");
    // The cases with " , " and 0000000099 fail for other reasons than an unknown code: a list with
    // no code in it, a rule that does not exist, and a source sequence that is not found.
    const Case cases[] = {
        {"setReplicaImpostoNCM", {rule(), tax, ncm(), sequence, middle}, unregistered},
        {"setReplicaNCM",
         {rule(), tax, product(), productSequence, QStringLiteral("88888888")},
         unregistered},
        {"setReplicaNCMCFOP", {rule(), ncm(), QStringLiteral("E"), middle}, unregistered},
        {"setExclusaoNCMImposto", {rule(), tax, middle}, unregistered},
        {"setExclusaoNCM", {rule(), QStringLiteral("88888888"), tax}, unregistered},
        {"setExclusaoNCMCFOP", {rule(), middle}, unregistered},
        {"setReplicaImpostoNCM",
         {rule(), tax, ncm(), sequence, QStringLiteral(" , ")},
         QStringLiteral("Nenhuma")},
        {"setExclusaoNCMCFOP",
         {QStringLiteral("0000000099"), targets(0, 2)},
         QStringLiteral("não cadastrada")},
        {"setReplicaImpostoNCM",
         {rule(), tax, ncm(), QStringLiteral("0000000099"), targets(0, 2)},
         QStringLiteral("não foi encontrado")},
    };
    // Taken after all the set-up, since saving the sources and CFOP records changes the counts.
    const QString before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const frame::rpc::Reply reply = call(QLatin1String(c.method), c.args);
        EXPECT_FALSE(reply.ok);
        // Code 1 marks a request the server refused; the database failure in the next test answers
        // with 3.
        EXPECT_EQ(reply.code, 1);
        EXPECT_TRUE(reply.message.contains(c.refusal)) << qPrintable(reply.message);
        // Every case is held against the same starting snapshot, so a trace left by one would show
        // at once.
        EXPECT_EQ(snapshot(), before);
    }
}

// A failure of the database after half the copies were written takes them all back.
TEST_P(NcmBulkTest, FailureHalfWayKeepsNoCopy)
{
    const QString sequence = source(ncmLevel(), 0, 1000);
    // This is target 5, so in list order five copies come before the insert that fails.
    const QString failing = target(kTargets / 2);
    // The two backends need different triggers: SQLite accepts the statement inside the trigger
    // body, while PostgreSQL needs a function for the trigger to call. Either way an insert for
    // the chosen code raises an error and the others pass. The code is placed in the text because
    // a trigger definition takes no bound parameters.
    if (database().backend() == testsupport::Backend::SQLite) {
        sql(QStringLiteral("CREATE TRIGGER FALHA_NCM BEFORE INSERT ON DADOSFISCNCM WHEN "
                           "NEW.CDCLASFISC = '%1' BEGIN SELECT RAISE(ABORT, 'falha provocada'); "
                           "END")
                .arg(failing));
    } else {
        sql(QStringLiteral("CREATE FUNCTION FALHA_NCM() RETURNS trigger AS $$ BEGIN IF "
                           "NEW.CDCLASFISC = '%1' THEN RAISE EXCEPTION 'falha provocada'; END IF; "
                           "RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(failing));
        // The function has to exist before a trigger can name it.
        sql(
            QStringLiteral("CREATE TRIGGER FALHA_NCM BEFORE INSERT ON DADOSFISCNCM FOR EACH ROW "
                           "EXECUTE FUNCTION FALHA_NCM()"));
    }
    // The source record and the trigger are in place by now, so the later comparison covers the
    // replication alone.
    const QString before = snapshot();
    const frame::rpc::Reply reply = replicateNcm(sequence, targets(0, kTargets));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, 3) << qPrintable(reply.message);
    EXPECT_EQ(snapshot(), before);
    // The first target of the list would hold a row if the earlier copies had been kept.
    EXPECT_EQ(rowsOf(QStringLiteral("DADOSFISCNCM"), target(0)), 0);
}

INSTANTIATE_FOR_BACKENDS(NcmBulkTest);

}  // namespace
