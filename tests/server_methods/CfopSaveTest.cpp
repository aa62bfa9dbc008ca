/*
 * Sends deltas of inserts, updates and removals to the server, then looks at what stayed, through
 * the load methods or straight in the tables. Direct SQL also plays the other user who changes a
 * record behind the caller's back. A test that loops over the levels does so in one database: each
 * level has a table of its own, but the rule and the message table MENSCFOPREGRA are shared, so
 * what one round leaves there is still present in the next. Updates and removals carry the row as
 * it was loaded, and a row that has changed since then is a conflict.
 */
#include "CfopFixture.h"

#include <thread>

// The saves of the three CFOP levels, as any caller makes them: the round trip, the conflict
// of a stale change, the checks the server makes again (references, the interstate rule, one
// record per state scope), each refusal keeping nothing of its delta, and the rule made
// inactive.

namespace {

using Cells = QHash<QString, QVariant>;

class CfopSaveTest : public CfopMethodsTest
{
protected:
    // Counts the whole table of the level in the database, whatever the rule, where storedCfop()
    // sees only what the server's load answers for the fixture's rule.
    qint64 stored(const CfopCase &l) { return count(l.level().read.table); }
};

TEST_P(CfopSaveTest, InsertUpdateDeleteRoundTripAtEachLevel)
{
    for (int i = 0; i < 3; ++i) {
        const CfopCase &l = cfopLevel(i);
        SCOPED_TRACE(l.name);
        // The record is read back because later changes need the row as the server gives it, to be
        // compared with the stored one.
        const frame::Row loaded = savedCfop(l, "I", {{QStringLiteral("CDMODDOCFISC"), u"55"_qs}});
        ASSERT_FALSE(loaded.isEmpty());
        EXPECT_EQ(cfopCell(l, loaded, "CDFISCOPER"), QStringLiteral("102"));
        // The record was saved with the code "55" only; the description comes with the load, from
        // the MODDOCFISC row the fixture inserted.
        EXPECT_EQ(cfopCell(l, loaded, "DSMODDOCFISC"), QStringLiteral("Nota Fiscal Eletrônica"));

        const frame::Row edited = withCfopCells(
            l, loaded,
            {{QStringLiteral("CDFISCOPER"), u"403"_qs}, {QStringLiteral("IDDIFEALIQ"), u"S"_qs}});
        frame::rpc::Reply reply = saveCfop(l, {update(loaded, edited)});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        QList<frame::Row> rows = storedCfop(l);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(cfopCell(l, rows.at(0), "CDFISCOPER"), QStringLiteral("403"));
        EXPECT_EQ(cfopCell(l, rows.at(0), "IDDIFEALIQ"), QStringLiteral("S"));

        // Gives the record a message before it is removed; without one, the count of 0 below would
        // prove nothing.
        ASSERT_TRUE(
            saveCfopMessages(l, {insert(newMessage(u"Texto"_qs))}, messageKeys(l, u"I"_qs)).ok);
        // Removes the row as loaded after the update. The first one, still with CFOP 102, would be
        // stale by now.
        reply = saveCfop(l, {remove(rows.at(0))});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        EXPECT_TRUE(storedCfop(l).isEmpty());
        EXPECT_EQ(count(QStringLiteral("MENSCFOPREGRA")), 0) << "the messages go with the record";
    }
}

TEST_P(CfopSaveTest, StaleChangeIsAConflictAndKeepsNothing)
{
    for (int i = 0; i < 3; ++i) {
        const CfopCase &l = cfopLevel(i);
        SCOPED_TRACE(l.name);
        const frame::Row loaded = savedCfop(l, "E");
        ASSERT_FALSE(loaded.isEmpty());
        // Makes `loaded` stale: it still says 102 while the table says 403.
        sql(QStringLiteral("UPDATE %1 SET CDFISCOPER = '403'").arg(l.level().read.table));
        // Scope "I" may stand beside the stored "E", so this insert is good in itself and only the
        // stale change can refuse the delta.
        const frame::Row fresh = cfopRow(l, cfopRecord(l, "I"));
        // Edits another field than the one changed in SQL, so the conflict has to come from a
        // value this caller never touched.
        const frame::Row edited =
            withCfopCells(l, loaded, {{QStringLiteral("CDMODDOCFISC"), u"65"_qs}});
        for (const frame::DeltaChange &stale : {update(loaded, edited), remove(loaded)}) {
            const frame::rpc::Reply reply = saveCfop(l, {insert(fresh), stale});
            EXPECT_FALSE(reply.ok);
            // Code 2 tells a conflict from a refusal by the server's own checks, which is code 1.
            EXPECT_EQ(reply.code, 2);
            const QList<frame::Row> rows = storedCfop(l);
            ASSERT_EQ(rows.size(), 1) << "the insert before the conflict is not kept";
            // The other user's 403 survives, and the document model of the refused update was not
            // written.
            EXPECT_EQ(cfopCell(l, rows.at(0), "CDFISCOPER"), QStringLiteral("403"));
            EXPECT_EQ(cfopCell(l, rows.at(0), "CDMODDOCFISC"), QString());
        }
    }
}

// Each bad record comes second, after a good one: the good one is not kept either. A record's
// own checks come before its state scope is compared with the others'.
TEST_P(CfopSaveTest, BadRecordRefusesTheWholeDelta)
{
    struct Case
    {
        int level;
        const char *stateScope;
        Cells changes;
        // Null stands for the interstate text, which several cases share.
        const char *message;
    };
    const auto text = [](const char *v) { return QVariant(QString::fromUtf8(v)); };
    const QString interstate =
        QStringLiteral("Diferencial de alíquota é utilizado somente em operações interestaduais.");
    // The cases with a null message are all of scope "E" with one or both differential flags set
    // to "S": an operation within the state may not have them. A missing CFOP is refused alike
    // whether it is empty or null.
    const Case cases[] = {
        {0, "I", {{u"CDFISCOPER"_qs, text("999")}}, "CFOP não cadastrado."},
        {1, "I", {{u"CDFISCOPER"_qs, text("")}}, "CFOP deve ser informado"},
        {2, "I", {{u"CDFISCOPER"_qs, QVariant()}}, "CFOP deve ser informado"},
        {0, "E", {{u"IDDIFEALIQ"_qs, text("S")}}, nullptr},
        {1, "E", {{u"IDDIFALIQCUSPR"_qs, text("S")}}, nullptr},
        {2, "E", {{u"IDDIFEALIQ"_qs, text("S")}, {u"IDDIFALIQCUSPR"_qs, text("S")}}, nullptr},
        {0, "I", {{u"CDMODDOCFISC"_qs, text("01")}}, "Documento Fiscal não cadastrado."},
        {0,
         "X",
         {},
         "Operação Interestadual deve ser Estadual (E), Interestadual (I) ou Todas (T)."},
        {1, "I", {{u"CDCLASFISC"_qs, text("99999999")}}, "Classificação Fiscal não cadastrada."},
        {1, "I", {{u"CDCLASFISC"_qs, text("")}}, "Classificação Fiscal deve ser informada."},
        {2, "I", {{u"CDPRODUTO"_qs, text("0000000099")}}, "Produto não cadastrado."},
        {2, "I", {{u"CDREGRAFISC"_qs, text("0000000077")}}, "Regra fiscal não cadastrada."},
    };
    for (const Case &c : cases) {
        const CfopCase &l = cfopLevel(c.level);
        SCOPED_TRACE(testing::Message() << l.name << " " << c.stateScope << " "
                                        << (c.message ? c.message : "interestadual"));
        // The good record has scope "T", which would collide with the second record's scope if
        // both are in one list. In the first case "T" and "I" collide at the default level, yet
        // the answer must be about CFOP 999, which shows that the record's own checks come first.
        // At the NCM level the good record has another NCM, so the two are in separate lists.
        const frame::rpc::Reply reply =
            saveCfop(l, {insert(cfopRow(l, cfopRecord(l, "T",
                                                      {{u"CDCLASFISC"_qs, u"01012900"_qs},
                                                       {u"CDFISCOPER"_qs, u"403"_qs}}))),
                         insert(cfopRow(l, cfopRecord(l, c.stateScope, c.changes)))});
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, 1);
        EXPECT_EQ(reply.message, c.message ? QString::fromUtf8(c.message) : interstate);
        // Holds for every case because the table starts empty and no case may leave a row behind.
        EXPECT_EQ(stored(l), 0) << "nothing of the delta is kept";
    }
}

// "E" and "I" can stand side by side, but "T" covers both and so tolerates neither, and no scope
// can be held twice. The comparison stays within one list: the rule's records at the default
// level, or those of one NCM or one product.
TEST_P(CfopSaveTest, TakenStateScopeIsRefusedWhateverTheCaller)
{
    struct Case
    {
        int level;
        const char *stateScope;
        Cells changes;
        bool accepted;
    };
    // The order matters, since an accepted record stays for the cases after it. At the default
    // level "I" joins the stored "E", and then "E" and "T" are refused. At the product level the
    // stored "T" alone refuses both "E" and "I".
    const Case cases[] = {
        {0, "I", {}, true},
        {0, "E", {}, false},
        {0, "T", {}, false},
        {1, "E", {}, false},
        {1, "I", {}, false},
        {1, "T", {}, false},
        {1, "T", {{u"CDCLASFISC"_qs, u"01012900"_qs}}, true},
        // The start of registered codes, accepted as typed: a list of its own.
        {1, "E", {{u"CDCLASFISC"_qs, u"0101"_qs}}, true},
        {2, "E", {}, false},
        {2, "I", {}, false},
    };
    ASSERT_FALSE(savedCfop(cfopLevel(0), "E").isEmpty());
    ASSERT_FALSE(savedCfop(cfopLevel(1), "E").isEmpty());
    ASSERT_FALSE(savedCfop(cfopLevel(1), "I").isEmpty());
    ASSERT_FALSE(savedCfop(cfopLevel(2), "T").isEmpty());
    for (const Case &c : cases) {
        const CfopCase &l = cfopLevel(c.level);
        SCOPED_TRACE(testing::Message() << l.name << " " << c.stateScope);
        // Counted anew for each case, because accepted cases add rows.
        const qint64 before = stored(l);
        const frame::rpc::Reply reply =
            saveCfop(l, {insert(cfopRow(l, cfopRecord(l, c.stateScope, c.changes)))});
        if (c.accepted) {
            EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
            EXPECT_EQ(stored(l), before + 1);
        } else {
            EXPECT_FALSE(reply.ok);
            EXPECT_EQ(reply.message, QString::fromUtf8(l.duplicate));
            EXPECT_EQ(stored(l), before);
        }
    }
}

// Within one delta: a scope freed a moment ago can be taken, one taken a moment ago cannot.
TEST_P(CfopSaveTest, RecordsOfOneDeltaAreComparedAsTheDeltaLeavesThem)
{
    for (int i = 0; i < 3; ++i) {
        const CfopCase &l = cfopLevel(i);
        SCOPED_TRACE(l.name);
        const frame::Row kept = savedCfop(l, "E");
        ASSERT_FALSE(kept.isEmpty());
        // "I" fits beside the stored "E", but "T" fits beside neither. The refusal takes the good
        // "I" with it, so one record remains.
        frame::rpc::Reply reply = saveCfop(
            l, {insert(cfopRow(l, cfopRecord(l, "I"))), insert(cfopRow(l, cfopRecord(l, "T")))});
        EXPECT_EQ(reply.message, QString::fromUtf8(l.duplicate));
        EXPECT_EQ(stored(l), 1);

        // The removal comes first and leaves the list empty for "T". Compared with the table as it
        // was before the delta, "T" would still meet "E" and be refused.
        reply = saveCfop(l, {remove(kept), insert(cfopRow(l, cfopRecord(l, "T")))});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        const QList<frame::Row> rows = storedCfop(l);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(cfopCell(l, rows.at(0), "IDCFOPINTEREST"), QStringLiteral("T"));
    }
}

// A record moved to another state scope takes its messages along; it may not move onto a
// scope another record holds.
TEST_P(CfopSaveTest, MovedRecordTakesItsMessagesAndMayNotTakeAHeldScope)
{
    for (int i = 0; i < 3; ++i) {
        const CfopCase &l = cfopLevel(i);
        SCOPED_TRACE(l.name);
        const frame::Row estadual = savedCfop(l, "E");
        ASSERT_FALSE(estadual.isEmpty());
        ASSERT_FALSE(savedCfop(l, "I").isEmpty());
        ASSERT_TRUE(saveCfopMessages(l, {insert(newMessage(u"Segue o registro"_qs))},
                                     messageKeys(l, u"E"_qs))
                        .ok);
        // Builds the move from the row as first loaded. It serves for both attempts because the
        // refused one leaves the stored row as it was.
        const auto movedTo = [&](const char *scope) {
            return update(
                estadual,
                withCfopCells(l, estadual, {{u"IDCFOPINTEREST"_qs, QString::fromLatin1(scope)}}));
        };
        frame::rpc::Reply reply = saveCfop(l, {movedTo("I")});
        EXPECT_EQ(reply.message, QString::fromUtf8(l.duplicate));

        // Frees scope "I" so that the same move can now succeed.
        sql(QStringLiteral("DELETE FROM %1 WHERE IDCFOPINTEREST = 'I'").arg(l.level().read.table));
        reply = saveCfop(l, {movedTo("I")});
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        // Messages are found by the state scope of their record, so after the move they must be
        // gone under "E" and present under "I".
        EXPECT_TRUE(cfopMessages(l, u"E"_qs).rows.isEmpty());
        EXPECT_EQ(column(cfopMessages(l, u"I"_qs), "DSMENSAGEM"),
                  QStringList{QStringLiteral("Segue o registro")});
        // Clears the level's records and the shared message table before the next level's round.
        sql(QStringLiteral("DELETE FROM %1").arg(l.level().read.table));
        sql(QStringLiteral("DELETE FROM MENSCFOPREGRA"));
    }
}

TEST_P(CfopSaveTest, ChangedRecordsMakeTheActiveRuleInactive)
{
    for (int i = 0; i < 3; ++i) {
        const CfopCase &l = cfopLevel(i);
        SCOPED_TRACE(l.name);
        activateRule();
        // The fixture has no CFOP "1", so this save is refused and the rule must stay active.
        EXPECT_FALSE(
            saveCfop(l, {insert(cfopRow(l, cfopRecord(l, "E", {{u"CDFISCOPER"_qs, u"1"_qs}})))})
                .ok);
        EXPECT_EQ(ruleActive(), QStringLiteral("S")) << "a refused save changes nothing";

        const frame::Row loaded = savedCfop(l, "E");
        ASSERT_FALSE(loaded.isEmpty());
        EXPECT_EQ(ruleActive(), QStringLiteral("N")) << "insert";
        // The rule is activated again before each change, since the accepted one before it left
        // the rule inactive and the next check would pass without testing anything.
        activateRule();
        ASSERT_TRUE(
            saveCfop(l, {update(loaded, withCfopCells(l, loaded, {{u"CDFISCOPER"_qs, u"403"_qs}}))})
                .ok);
        EXPECT_EQ(ruleActive(), QStringLiteral("N")) << "update";
        activateRule();
        // Loads the record again, because `loaded` is stale after the update.
        ASSERT_TRUE(saveCfop(l, {remove(storedCfop(l).value(0))}).ok);
        EXPECT_EQ(ruleActive(), QStringLiteral("N")) << "delete";
    }
}

TEST_P(CfopSaveTest, MessagesRoundTripAtEachLevelAndStaleOnesConflict)
{
    for (int i = 0; i < 3; ++i) {
        const CfopCase &l = cfopLevel(i);
        SCOPED_TRACE(l.name);
        ASSERT_FALSE(savedCfop(l, "I").isEmpty());
        activateRule();
        // Messages are numbered in the order of the delta, and each record has its own numbering:
        // the later levels also get 0001 and 0002, though the table still holds messages of the
        // levels before.
        frame::rpc::Reply reply = saveCfopMessages(
            l, {insert(newMessage(u"Primeira"_qs)), insert(newMessage(u"Segunda"_qs))},
            messageKeys(l, u"I"_qs));
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        EXPECT_EQ(reply.result.toString(), QStringLiteral("0002")) << "the number of the last one";
        EXPECT_EQ(ruleActive(), QStringLiteral("N"));

        frame::DataPacket read = cfopMessages(l, u"I"_qs);
        ASSERT_EQ(read.rows.size(), 2);
        EXPECT_EQ(column(read, "NRSEQMSG"), (QStringList{u"0001"_qs, u"0002"_qs}));
        frame::Row edited = read.rows.at(0);
        // Position 7 is the message text, as the DSMENSAGEM check after the save shows.
        edited[7] = QStringLiteral("Primeira, revista");
        reply = saveCfopMessages(l, {update(read.rows.at(0), edited), remove(read.rows.at(1))},
                                 messageKeys(l, u"I"_qs));
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        EXPECT_EQ(column(cfopMessages(l, u"I"_qs), "DSMENSAGEM"),
                  QStringList{QStringLiteral("Primeira, revista")});

        // Changed by someone else since it was loaded: nothing of the delta is kept.
        reply = saveCfopMessages(
            l, {insert(newMessage(u"Terceira"_qs)), update(read.rows.at(0), edited)},
            messageKeys(l, u"I"_qs));
        EXPECT_EQ(reply.code, 2);
        EXPECT_EQ(column(cfopMessages(l, u"I"_qs), "DSMENSAGEM"),
                  QStringList{QStringLiteral("Primeira, revista")});

        // No record has scope "E" at this level, so the message would belong to nothing.
        reply =
            saveCfopMessages(l, {insert(newMessage(u"Sem registro"_qs))}, messageKeys(l, u"E"_qs));
        EXPECT_EQ(reply.message, QStringLiteral("CFOP da mensagem não cadastrado."));
    }
    // One revised message remains per level, 3 in all. The removed, conflicting and refused ones
    // left nothing.
    EXPECT_EQ(count(QStringLiteral("MENSCFOPREGRA")), 3) << "each level's own record's messages";
}

TEST_P(CfopSaveTest, RefusedMessageSavesKeepNothing)
{
    const CfopCase &padrao = cfopLevel(0), &porNcm = cfopLevel(1);
    ASSERT_FALSE(savedCfop(padrao, "I").isEmpty());
    ASSERT_FALSE(savedCfop(porNcm, "I").isEmpty());
    ASSERT_TRUE(
        saveCfopMessages(padrao, {insert(newMessage(u"Guardada"_qs))}, messageKeys(padrao, u"I"_qs))
            .ok);
    // A message of the default level's record, which the first case tries to remove through the
    // NCM level.
    const frame::Row kept = cfopMessages(padrao, u"I"_qs).rows.value(0);
    ASSERT_FALSE(kept.isEmpty());
    struct Case
    {
        const char *name;
        const CfopCase &level;
        QList<frame::DeltaChange> changes;
        const char *message;
    };
    // Both levels have a record of scope "I", so the first case cannot fail for want of a record,
    // only because the message belongs to another one. The second shows that a text of blanks
    // counts as empty and that the good message before it is dropped too.
    const Case cases[] = {
        {"message of another level's record",
         porNcm,
         {remove(kept)},
         "A mensagem não pertence ao CFOP informado."},
        {"empty text after a good one",
         padrao,
         {insert(newMessage(u"Boa"_qs)), insert(newMessage(u" "_qs))},
         "Descrição da mensagem deve ser informada."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const frame::rpc::Reply reply =
            saveCfopMessages(c.level, c.changes, messageKeys(c.level, u"I"_qs));
        EXPECT_EQ(reply.code, 1);
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
        // Only "Guardada" is left: it was neither removed nor joined by "Boa".
        EXPECT_EQ(count(QStringLiteral("MENSCFOPREGRA")), 1);
    }
}

// Saves of one rule's CFOP records made at the same moment take turns: each one's check sees
// what the other kept, so "T" never ends beside another state scope.
TEST_P(CfopSaveTest, SimultaneousSavesOfOneRuleTakeTurns)
{
    const CfopCase &l = cfopLevel(0);
    const char *const scopes[] = {"E", "I", "T"};
    // Repeated because the order in which the three saves arrive can differ from round to round.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Starts each round with no records, or those kept from the last one would refuse the new
        // saves.
        sql(QStringLiteral("DELETE FROM CFOPREGRAPADRAO"));
        // One list per thread, so the threads write to separate elements and need no lock. The
        // lists are read only after the joins.
        QStringList refusals[3];
        std::vector<std::thread> clients;
        for (int c = 0; c < 3; ++c) {
            // The index is captured by value because the loop changes it while the threads run.
            // The rest is captured by reference and outlives them, as they are joined within the
            // round.
            clients.emplace_back([&, c] {
                testsupport::RawClient client(port());
                frame::DeltaPacket delta;
                delta.fields = cfopFields(l);
                delta.changes = {insert(cfopRow(l, cfopRecord(l, scopes[c])))};
                const frame::rpc::Reply r =
                    client.call(QLatin1String(l.save), {frame::Value::fromDelta(delta)});
                if (!r.ok)
                    refusals[c].append(r.message);
            });
        }
        for (std::thread &t : clients)
            t.join();
        const QStringList kept = column(load(QLatin1String(l.load), {rule()}), "IDCFOPINTEREST");
        EXPECT_TRUE(kept == QStringList{u"T"_qs} || !kept.contains(u"T"_qs))
            << qPrintable(kept.join(u','));
        for (const QStringList &r : refusals) {
            for (const QString &message : r)
                EXPECT_EQ(message, QString::fromUtf8(l.duplicate));
        }
        // Each save is either kept or refused, so the two add up to 3. If "T" comes first, it is
        // kept and the other two are refused (1 + 2); if "E" or "I" comes first, both of them are
        // kept and "T" is refused (2 + 1).
        EXPECT_EQ(kept.size() + refusals[0].size() + refusals[1].size() + refusals[2].size(), 3);
    }
}

}  // namespace

INSTANTIATE_FOR_BACKENDS(CfopSaveTest);
