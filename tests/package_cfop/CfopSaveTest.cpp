#include "CfopScreen.h"

#include "copyexport/Cli_vtr80914.h"
#include "copyexport/TfrmMsgRegraFisc.h"

namespace {

// A new record of each level that passes its checks against the stored ones below.
struct NewRecord
{
    CfopScreenTest::Level level;
    const char16_t *keyField;  // typed key; none at the default level
    const char *key;
    const char *storedKey;  // the key column's value in the database
    const char *saveMethod;
    const char *loadMethod;
};

}  // namespace

class CfopSaveTest : public CfopScreenTest
{
protected:
    void SetUp() override
    {
        CfopScreenTest::SetUp();
        if (IsSkipped())
            return;
        storeOnly({{Padrao, nullptr, "102", "E"},
                   {NCM, "22030000", "405", "T"},
                   {Produto, "0000000002", "102", "T"}});
        calls.attach(form->netParamFiscCent);
    }

    static constexpr NewRecord kNewRecords[] = {
        {Padrao, nullptr, "", "", "SetPadraoCFOP", "getPadraoCFOP"},
        {NCM, u"CDCLASFISC", "84713012", "84713012", "SetNCMCFOP", "getNCMCFOP"},
        {Produto, u"CDARVPROD", "01.001", "0000000001", "SetCFOP", "getCFOP"},
    };

    bool postNew(const NewRecord &r, const char *scope)
    {
        return post(r.level, true, [&](frame::RecordSet &set) {
            if (r.keyField)
                setText(set, r.keyField, QLatin1String(r.key));
            setText(set, u"CDFISCOPER", u"405"_s);
            setText(set, u"IDCFOPINTEREST", QLatin1String(scope));
        });
    }

    static QString keyIs(const NewRecord &r)
    {
        const QString column = scopeColumn(r.level);
        return column.isEmpty() ? u"1 = 1"_s
                                : u"%1 = '%2'"_s.arg(column, QLatin1String(r.storedKey));
    }

    // Adds `message` in the message editor opened for the current record of the context's
    // level, as the user would; false when the editor did not open.
    bool addMessage(const QString &context, const QString &message)
    {
        interaction.answerModal([&](QWidget *w) {
            auto *editor = qobject_cast<TfrmMsgRegraFisc *>(w);
            if (!editor)
                return 0;
            editor->sbtIncluirClick();
            editor->padraoSet()->fieldByName(u"DSMENSAGEM"_s)->setValue(message);
            editor->sbtConfirmarClick();
            editor->close();
            return 0;
        });
        return act([&] { Cli_vtr80914::CriaMsgRegraFisc(context); });
    }

    // The rule active again, in the database and as the screen shows it.
    void activateRule()
    {
        exec(u"UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'S' WHERE CDREGRAFISC = '0000000001'"_s);
        frame::RecordSet &rules = *form->cdsRegra;
        const frame::RecordSet::DetachedHandlers detached(rules);
        rules.edit();
        rules.fieldByName(u"IDATIVREGRAFISC"_s)->setAsString(u"S"_s);
        rules.post();
        rules.mergeChangeLog();
    }

    CallLog calls;
};

// A post goes to the server at once with the level's save and marks an active rule
// inactive; the level is reloaded and its copy follows. A delete saves the same way, with
// no reload.
TEST_F(CfopSaveTest, PostAndDeleteSaveAtOnceAndMakeTheRuleInactive)
{
    for (const NewRecord &r : kNewRecords) {
        SCOPED_TRACE(r.saveMethod);
        activateRule();
        interaction.clear();
        calls.clear();
        EXPECT_TRUE(postNew(r, "I")) << lastMessage().toStdString();
        const QString stored = keyIs(r) + u" AND IDCFOPINTEREST = 'I' AND CDFISCOPER = '405'"_s;
        EXPECT_EQ(storedCount(r.level, stored), 1);
        EXPECT_FALSE(ruleStoredActive());
        EXPECT_TRUE(interaction.texts().contains(msg("Regra_Desativada")));
        EXPECT_TRUE(calls.methods().contains(QLatin1String(r.saveMethod)));
        EXPECT_TRUE(calls.methods().contains(QLatin1String(r.loadMethod))) << "reloaded";
        EXPECT_EQ(records(r.level).changeCount(), 0);
        EXPECT_EQ(copy(r.level).recordCount(), records(r.level).recordCount());
        EXPECT_EQ(interaction.busyDepth(), 0);

        ASSERT_TRUE(records(r.level).locateValue(u"IDCFOPINTEREST"_s, u"I"_s));
        calls.clear();
        EXPECT_TRUE(act([&] { records(r.level).remove(); })) << lastMessage().toStdString();
        EXPECT_EQ(storedCount(r.level, stored), 0);
        EXPECT_EQ(calls.methods().count(QLatin1String(r.saveMethod)), 1);
        EXPECT_FALSE(calls.methods().contains(QLatin1String(r.loadMethod))) << "no reload";
        EXPECT_EQ(records(r.level).changeCount(), 0);
        EXPECT_EQ(copy(r.level).recordCount(), records(r.level).recordCount());
    }
}

// Another user stored the scope in the meantime: the server refuses the record, which
// stays pending with the copy unchanged, and goes with the next save once the scope is free.
TEST_F(CfopSaveTest, RefusedSaveStaysPendingAndGoesWithTheNextOne)
{
    show(Padrao);
    storeAsAnotherUser({Padrao, nullptr, "949", "I"});
    interaction.clear();
    EXPECT_FALSE(postNew(kNewRecords[0], "I"));
    frame::RecordSet &set = records(Padrao);
    EXPECT_FALSE(lastMessage().isEmpty());
    EXPECT_EQ(set.changeCount(), 1);
    EXPECT_EQ(set.state(), u"browse"_s);
    EXPECT_EQ(set.recordCount(), 2) << "the row stays as the user left it";
    EXPECT_EQ(copy(Padrao).recordCount(), 1) << "the copy keeps what was saved";
    EXPECT_TRUE(ruleStoredActive());
    EXPECT_EQ(storedCount(Padrao, u"CDFISCOPER = '405'"_s), 0);
    EXPECT_EQ(interaction.busyDepth(), 0);

    exec(u"DELETE FROM CFOPREGRAPADRAO WHERE CDREGRAFISC = '0000000001' AND CDFISCOPER = '949'"_s);
    ASSERT_TRUE(set.locateValue(u"IDCFOPINTEREST"_s, u"E"_s));
    interaction.clear();
    EXPECT_TRUE(post(Padrao, false, [](frame::RecordSet &s) {
        setText(s, u"CDFISCOPER", u"101"_s);
    })) << lastMessage().toStdString();
    EXPECT_EQ(storedCount(Padrao, u"IDCFOPINTEREST = 'I' AND CDFISCOPER = '405'"_s), 1)
        << "the refused record went with the next save";
    EXPECT_EQ(storedCount(Padrao, u"IDCFOPINTEREST = 'E' AND CDFISCOPER = '101'"_s), 1);
    EXPECT_EQ(set.changeCount(), 0);
    EXPECT_EQ(copy(Padrao).recordCount(), 2);
    EXPECT_FALSE(ruleStoredActive());
}

// Messages edited for a record go with its save under the record's CFOP context: the rule,
// the NCM or the product, and the state scope.
TEST_F(CfopSaveTest, MessagesGoWithTheRecordUnderItsCfopContext)
{
    const struct
    {
        Level level;
        const char16_t *context;
        const char *ncm;
        const char *product;
        const char *messageMethod;
    } cases[] = {
        {Padrao, u"CP", "", "", "SetMsgCFOPPad"},
        {NCM, u"CN", "22030000", "", "SetMsgNCMCFOP"},
        {Produto, u"CR", "", "0000000002", "SetMsgCFOPProd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.messageMethod);
        show(c.level);
        frame::RecordSet &set = records(c.level);
        ASSERT_FALSE(set.isEmpty());
        const QString scope = text(set, u"IDCFOPINTEREST");
        const QString message = u"Mensagem de "_s + QString::fromUtf16(c.context);
        ASSERT_TRUE(addMessage(QString::fromUtf16(c.context), message))
            << lastMessage().toStdString();
        ASSERT_EQ(set.state(), u"edit"_s);
        ASSERT_EQ(form->cdsMensagem->changeCount(), 1);
        calls.clear();
        EXPECT_TRUE(act([&] { set.post(); })) << lastMessage().toStdString();
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM MENSCFOPREGRA WHERE CDREGRAFISC = '0000000001' "
                         "AND CDCLASFISC = '%1' AND CDPRODUTO = '%2' AND IDCFOPINTEREST = '%3' "
                         "AND DSMENSAGEM = '%4'"_s.arg(QLatin1String(c.ncm),
                                                       QLatin1String(c.product), scope, message))
                      .toInt(),
                  1);
        const int sent = int(calls.methods().indexOf(QLatin1String(c.messageMethod)));
        ASSERT_GE(sent, 0) << calls.methods().join(u' ').toStdString();
        const frame::ValueList &args = calls.calls().at(sent).args;
        QStringList after;
        for (qsizetype i = 1; i < args.size(); ++i)
            after << args.at(i).toString();
        QStringList expected{QLatin1String(kRule)};
        if (*c.ncm)
            expected << QLatin1String(c.ncm);
        if (*c.product)
            expected << QLatin1String(c.product);
        expected << scope;
        EXPECT_EQ(after, expected) << "read from the record just posted";
        EXPECT_EQ(form->cdsMensagem->changeCount(), 0);
        EXPECT_EQ(text(set, u"CDMENSAGEM"), u"S"_s);
    }
}

// Moving in browse empties the message rows of the record left, so that the editor shows
// the messages of the record arrived on; a record being inserted keeps them.
TEST_F(CfopScreenTest, ScrollEmptiesTheMessagesOnlyOutsideEditing)
{
    storeOnly({{Padrao, nullptr, "102", "E"}, {Padrao, nullptr, "405", "I"}});
    show(Padrao);
    frame::RecordSet &set = records(Padrao);
    ASSERT_EQ(set.recordCount(), 2);
    frame::RecordSet &messages = *form->cdsMensagem;
    const struct
    {
        const char *name;
        std::function<void()> move;
        int messagesAfter;
    } cases[] = {
        {"browse, to the second", [&] { set.setRecNo(2); }, 0},
        {"browse, to the first", [&] { set.setRecNo(1); }, 0},
        {"inserting", [&] { set.append(); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.createEmpty();
        messages.append();
        messages.fieldByName(u"DSMENSAGEM"_s)->setValue(u"Texto"_s);
        messages.post();
        c.move();
        EXPECT_EQ(messages.recordCount(), c.messagesAfter);
    }
    set.cancel();
}

// Messages edited while the record itself has nothing pending go alone, with the level's
// message save and the record's CFOP context, then the rule's status refresh and the
// level's reload. A post always leaves the record's own change pending, so the record
// set's after-post event is raised here directly, as the record set raises it.
TEST_F(CfopSaveTest, MessagesAloneGoWithTheMessageSaveThenTheLevelReloads)
{
    const struct
    {
        Level level;
        const char *messageMethod;
        const char *loadMethod;
        QStringList keys;  // the record's fields sent after the message delta
    } cases[] = {
        {Padrao, "SetMsgCFOPPad", "getPadraoCFOP", {u"CDREGRAFISC"_s, u"IDCFOPINTEREST"_s}},
        {NCM,
         "SetMsgNCMCFOP",
         "getNCMCFOP",
         {u"CDREGRAFISC"_s, u"CDCLASFISC"_s, u"IDCFOPINTEREST"_s}},
        {Produto,
         "SetMsgCFOPProd",
         "getCFOP",
         {u"CDREGRAFISC"_s, u"CDPRODUTO"_s, u"IDCFOPINTEREST"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.messageMethod);
        activateRule();
        show(c.level);
        frame::RecordSet &set = records(c.level);
        ASSERT_FALSE(set.isEmpty());
        ASSERT_EQ(set.changeCount(), 0);
        QStringList keys;
        for (const QString &field : c.keys)
            keys << set.fieldByName(field)->asString();
        const QString message = u"Só a mensagem de "_s + QLatin1String(c.messageMethod);
        frame::RecordSet &messages = *form->cdsMensagem;
        messages.createEmpty();
        messages.append();
        messages.fieldByName(u"DSMENSAGEM"_s)->setValue(message);
        messages.post();

        interaction.clear();
        calls.clear();
        EXPECT_TRUE(act([&] { set.events().afterPost(set); })) << lastMessage().toStdString();
        EXPECT_EQ(calls.methods(),
                  (QStringList{QLatin1String(c.messageMethod), QLatin1String(c.loadMethod)}));
        ASSERT_FALSE(calls.calls().isEmpty());
        const frame::ValueList &args = calls.calls().first().args;
        QStringList after;
        for (qsizetype i = 1; i < args.size(); ++i)
            after << args.at(i).toString();
        EXPECT_EQ(after, keys);
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM MENSCFOPREGRA WHERE CDREGRAFISC = '0000000001' "
                         "AND DSMENSAGEM = '%1'"_s.arg(message))
                      .toInt(),
                  1);
        EXPECT_EQ(messages.changeCount(), 0);
        EXPECT_TRUE(interaction.texts().contains(msg("Regra_Desativada")));
        EXPECT_EQ(copy(c.level).recordCount(), set.recordCount());
        EXPECT_EQ(interaction.busyDepth(), 0);
    }
}
