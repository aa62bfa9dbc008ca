/*
 * Sends hand-built deltas to setGrupoFiscRegra and setMensagemRegra, then loads the lists again to
 * see what was kept. The fixture adds three groups and a rule without groups to the inherited
 * data; small helpers build the rows, wrap them in a delta and read back the state of rule().
 * Several checks put a good change before a bad one, so a refusal has to undo work already
 * accepted. A reply's code is 1 for a broken rule and 2 for a conflict.
 */
#include "TaxDetailFixture.h"

#include "server/errors/Errors.h"
#include "server/methods/RuleLists.h"

// The saves of a rule's fiscal groups and of its free messages, as any caller makes them: a
// group is in a rule once, a rule that uses groups keeps one, a message is numbered by the
// server, a stale change conflicts, and each refusal keeps nothing of its delta.

namespace {

class RuleListSaveTest : public TaxDetailMethodsTest
{
protected:
    void SetUp() override
    {
        TaxDetailMethodsTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before any SQL runs on a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(
            QStringLiteral("INSERT INTO GRUPOFISCAL (CDGRUPOFISC, DSGRUPOFISC) VALUES "
                           "('001', 'Indústria'), ('002', 'Comércio'), ('003', 'Serviços')"));
        // Must run before the insert below: it has no WHERE clause and turns the flag on for every
        // rule already there, while 0000000002, added afterwards, keeps 'N' and serves as the rule
        // without groups.
        sql(QStringLiteral("UPDATE REGRAFISCAL SET IDUTGRUPOFISCAL = 'S'"));
        sql(
            QStringLiteral("INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, IDUTGRUPOFISCAL) "
                           "VALUES ('0000000002', 'Sem grupos', 'N')"));
    }

    // The third value stays null. A delete sent with this null still finds its stored row, and the
    // descriptions read back in GroupIsInTheRuleOnce are the ones registered in GRUPOFISCAL.
    static frame::Row group(const char *code, const QString &ruleCode = rule())
    {
        return {ruleCode, QString::fromLatin1(code), QVariant()};
    }
    frame::rpc::Reply saveGroups(const QList<frame::DeltaChange> &changes)
    {
        frame::DeltaPacket delta;
        // Rows carry values by position, so group() has to follow the column order of this read
        // definition; message() depends on ruleMessagesRead() in the same way.
        delta.fields = server::fieldsOf(server::ruleGroupsRead().columns);
        delta.changes = changes;
        return call(QStringLiteral("setGrupoFiscRegra"), {frame::Value::fromDelta(delta)});
    }
    QStringList groups()
    {
        return column(load(QStringLiteral("getGrupoFiscRegra"), {rule()}), "CDGRUPOFISC");
    }

    // The number is empty by default because the server numbers an inserted message itself,
    // whatever the row says.
    static frame::Row message(const QString &text, const QString &number = QString())
    {
        return {rule(), number, text};
    }
    frame::rpc::Reply saveMessages(const QList<frame::DeltaChange> &changes)
    {
        frame::DeltaPacket delta;
        delta.fields = server::fieldsOf(server::ruleMessagesRead().columns);
        delta.changes = changes;
        return call(QStringLiteral("setMensagemRegra"), {frame::Value::fromDelta(delta)});
    }
    frame::DataPacket messages() { return load(QStringLiteral("getMensagemRegra"), {rule()}); }
};

// A group saved a moment ago cannot be inserted again; one deleted a moment ago can, in a
// later save or later in the same delta.
TEST_P(RuleListSaveTest, GroupIsInTheRuleOnce)
{
    const QString twice =
        QStringLiteral("Grupo Fiscal já cadastrado para a respectiva regra fiscal.");
    ASSERT_TRUE(saveGroups({insert(group("001")), insert(group("002"))}).ok);
    EXPECT_EQ(groups(), (QStringList{u"001"_qs, u"002"_qs}));
    EXPECT_EQ(column(load(QStringLiteral("getGrupoFiscRegra"), {rule()}), "DSGRUPOFISC"),
              (QStringList{u"Indústria"_qs, u"Comércio"_qs}));

    frame::rpc::Reply reply = saveGroups({insert(group("001"))});
    EXPECT_EQ(reply.code, 1);
    EXPECT_EQ(reply.message, twice);
    // 003 is not stored yet, so the duplicate can only be found by taking the delta's own first
    // insert into account. The list read afterwards shows that this first insert was undone too.
    reply = saveGroups({insert(group("003")), insert(group("003"))});
    EXPECT_EQ(reply.message, twice) << "twice in one delta";
    EXPECT_EQ(groups(), (QStringList{u"001"_qs, u"002"_qs}));

    // Allowed because 002 remains; a rule that uses groups may not lose its last one.
    ASSERT_TRUE(saveGroups({remove(group("001"))}).ok);
    reply = saveGroups({insert(group("001"))});
    EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
    // Changes count in their order: the delete frees 002 before the insert claims it again.
    reply = saveGroups({remove(group("002")), insert(group("002"))});
    EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
    EXPECT_EQ(groups(), (QStringList{u"001"_qs, u"002"_qs}));
}

// Each bad group comes second, after a good one: the good one is not kept either.
TEST_P(RuleListSaveTest, BadGroupRefusesTheWholeDelta)
{
    // One stored group makes the expected count 1 after each refusal, so a save that emptied the
    // list would be noticed as well as one that kept 002.
    ASSERT_TRUE(saveGroups({insert(group("001"))}).ok);
    struct Case
    {
        const char *name;
        frame::DeltaChange second;
        const char *message;
    };
    const Case cases[] = {
        {"not registered", insert(group("099")), "Grupo Fiscal não cadastrado."},
        {"empty", insert(group("")), "Grupo Fiscal deve ser informado."},
        {"rule without groups", insert(group("003", u"0000000002"_qs)),
         "Inclusão não permitida. Trata-se de uma regra fiscal que não utiliza grupo fiscal."},
        {"rule not registered", insert(group("003", u"0000000077"_qs)),
         "Regra fiscal não cadastrada."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 002 is valid by itself and comes back in each case: if one refusal kept it, the count
        // would be 2.
        const frame::rpc::Reply reply = saveGroups({insert(group("002")), c.second});
        EXPECT_EQ(reply.code, 1);
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
        // Counts the whole table and not just the groups of rule(), since two of the cases aim at
        // other rules.
        EXPECT_EQ(count(QStringLiteral("GRUPOFISCREGRA")), 1);
    }
}

TEST_P(RuleListSaveTest, RuleThatUsesGroupsKeepsOne)
{
    ASSERT_TRUE(saveGroups({insert(group("001")), insert(group("002"))}).ok);
    EXPECT_TRUE(saveGroups({remove(group("001"))}).ok);
    const frame::rpc::Reply reply = saveGroups({remove(group("002"))});
    EXPECT_EQ(reply.message, QStringLiteral("Exclusão não permitida. Trata-se de uma regra fiscal "
                                            "que deve possuir um ou mais grupos fiscais."));
    EXPECT_EQ(groups(), QStringList{u"002"_qs});
    // The minimum of one group is judged on the result of the whole delta: the list is empty only
    // between the delete of 002 and the insert of 003.
    EXPECT_TRUE(saveGroups({remove(group("002")), insert(group("003"))}).ok) << "replaced at once";
    EXPECT_EQ(groups(), QStringList{u"003"_qs});
}

TEST_P(RuleListSaveTest, StaleGroupDeleteIsAConflictAndKeepsNothing)
{
    ASSERT_TRUE(saveGroups({insert(group("001")), insert(group("002"))}).ok);
    // Removes the row outside the server's methods, as another user's save might, so the delete in
    // the delta has nothing left to match. 003, inserted just before it, must then go as well,
    // leaving 001 alone.
    sql(QStringLiteral("DELETE FROM GRUPOFISCREGRA WHERE CDGRUPOFISC = '002'"));
    const frame::rpc::Reply reply = saveGroups({insert(group("003")), remove(group("002"))});
    EXPECT_EQ(reply.code, 2);
    EXPECT_EQ(groups(), QStringList{u"001"_qs});
}

TEST_P(RuleListSaveTest, ChangedGroupsOrMessagesMakeTheActiveRuleInactive)
{
    struct Case
    {
        const char *name;
        // A function and not a ready reply, so that each save runs in its turn, after
        // activateRule(). The last case also has to load the message at that moment, once the
        // third case has stored it.
        std::function<frame::rpc::Reply()> save;
    };
    // The order matters, since the cases share one database: the second deletes the 001 that the
    // first inserted, with 002 left to satisfy the minimum, and the fourth deletes the message of
    // the third.
    const Case cases[] = {
        {"group inserted",
         [this] {
             return saveGroups({insert(group("001")), insert(group("002"))});
         }},
        {"group deleted", [this] { return saveGroups({remove(group("001"))}); }},
        {"message inserted", [this] { return saveMessages({insert(message(u"Texto"_qs))}); }},
        {"message deleted", [this] { return saveMessages({remove(messages().rows.value(0))}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because the case before has left the rule inactive.
        activateRule();
        const frame::rpc::Reply reply = c.save();
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        EXPECT_EQ(ruleActive(), QStringLiteral("N"));
    }
    activateRule();
    EXPECT_FALSE(saveGroups({insert(group("099"))}).ok);
    EXPECT_EQ(ruleActive(), QStringLiteral("S")) << "a refused save changes nothing";
}

TEST_P(RuleListSaveTest, MessageSaveAnswersTheNumberItGave)
{
    // One message is sent without a number and the other with 9. Both are numbered by the server,
    // and the single number in the reply belongs to the last insert.
    frame::rpc::Reply reply =
        saveMessages({insert(message(u"Primeira"_qs)), insert(message(u"Segunda"_qs, u"9"_qs))});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    const QString second = reply.result.toString();
    EXPECT_EQ(second.size(), 10);
    frame::DataPacket read = messages();
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(column(read, "DSMENSREGRAFISC"), (QStringList{u"Primeira"_qs, u"Segunda"_qs}));
    EXPECT_EQ(column(read, "NRMENSREGRAFISC").at(1), second)
        << "the number the server gave, not the one sent";
    EXPECT_NE(column(read, "NRMENSREGRAFISC").at(0), second);

    // The row exactly as read is the old side of the update, so it matches what is stored; only
    // the text, at index 2, differs.
    frame::Row edited = read.rows.at(1);
    edited[2] = QStringLiteral("Segunda, revista");
    reply = saveMessages({update(read.rows.at(1), edited)});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    EXPECT_EQ(reply.result.toString(), second) << "an update answers its own number";
    reply = saveMessages({remove(read.rows.at(0))});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    EXPECT_EQ(reply.result.toString(), QString()) << "a delete answers no number";
}

TEST_P(RuleListSaveTest, BadOrStaleMessageKeepsNothing)
{
    ASSERT_TRUE(saveMessages({insert(message(u"Guardada"_qs))}).ok);
    const frame::Row loaded = messages().rows.value(0);
    // value(0) gives an empty row when nothing was loaded; stopping here keeps the indexing below
    // within range.
    ASSERT_FALSE(loaded.isEmpty());
    frame::Row edited = loaded;
    edited[2] = QStringLiteral("Revista");
    frame::Row renumbered = loaded;
    renumbered[1] = QStringLiteral("0000000099");
    // Has the key of the stored message but another text. Used as the old side of an update, it
    // must conflict even though a message with that number exists.
    frame::Row stale = loaded;  // as someone else's copy would hold it
    stale[2] = QStringLiteral("Outra");
    struct Case
    {
        const char *name;
        frame::DeltaChange second;
        int code;
        const char *message;  // null: the conflict's text
    };
    // Two spaces count as no text. Each case follows a valid insert of "Nova", which must not
    // survive the refusal.
    const Case cases[] = {
        {"empty text", insert(message(u"  "_qs)), 1, "Mensagem deve ser informada."},
        {"renumbered", update(loaded, renumbered), 1,
         "A regra e o número de uma mensagem não podem ser alterados: exclua-a e inclua a nova."},
        {"rule not registered", insert({u"0000000077"_qs, QVariant(), u"X"_qs}), 1,
         "Regra fiscal não cadastrada."},
        {"stale update", update(stale, edited), 2, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const frame::rpc::Reply reply = saveMessages({insert(message(u"Nova"_qs)), c.second});
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.message,
                  c.message ? QString::fromUtf8(c.message) : server::ConflictError::defaultText());
        EXPECT_EQ(column(messages(), "DSMENSREGRAFISC"), QStringList{u"Guardada"_qs});
    }
}

}  // namespace

INSTANTIATE_FOR_BACKENDS(RuleListSaveTest);
