/*
 * Saves messages for tax detail records through the server and reads them back with GetMensagem.
 * The helpers store a record at a given level, then build the save's key list and the load's
 * argument list from the level and the record's sequence, so one test body serves all levels. The
 * tests cover the round trip with edit and removal, refusals that must leave the table as it was,
 * and the contexts that read CFOP messages, whose rows are written by direct SQL. A detail record
 * has to be stored first, because its sequence is part of the message keys.
 */
#include "TaxDetailFixture.h"

#include "server/methods/DetailMessages.h"

// The messages of the tax detail records: saved per level with the record's keys as
// arguments, read back per context by GetMensagem, which also reads the CFOP records'.

namespace {

class DetailMessageTest : public TaxDetailMethodsTest
{
protected:
    // A saved record of the level and its sequence.
    QString savedRecord(const Level &l)
    {
        // The reply's result is the sequence given to the new record. A non-fatal check is used
        // because the fatal assertions of GoogleTest cannot stand in a function that returns a
        // value.
        const frame::rpc::Reply reply = save(l, {insert(rowOf(l, record(l, 0, 10)))});
        EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
        return reply.result.toString();
    }

    // Rule, tax, [NCM or product,] sequence: the message save's arguments after the delta.
    static frame::ValueList keysOf(const Level &l, const QString &sequence)
    {
        // The list has three keys when the level has no scope column and four otherwise. The NCM
        // or product then sits at index 2, before the sequence, and a test below replaces it by
        // that index.
        frame::ValueList keys{rule(), QStringLiteral("01")};
        if (l.level().scopeColumn == QStringLiteral("CDCLASFISC"))
            keys.append(frame::Value(ncm()));
        else if (l.level().scopeColumn == QStringLiteral("CDPRODUTO"))
            keys.append(frame::Value(product()));
        keys.append(frame::Value(sequence));
        return keys;
    }

    frame::rpc::Reply saveMessages(const Level &l, const QList<frame::DeltaChange> &changes,
                                   const frame::ValueList &keys)
    {
        return saveMessageDelta(l.messageSave, changes, keys);
    }

    // GetMensagem's seven arguments for a tax detail context.
    static frame::ValueList detailArgs(const Level &l, const QString &sequence)
    {
        // The arguments are positional, so the level that lacks an NCM or product passes an empty
        // string in its place. The sixth argument is the CFOP flag, which a tax detail context
        // leaves empty.
        const QString scope = l.level().scopeColumn;
        return {rule(),
                QStringLiteral("01"),
                scope == QStringLiteral("CDCLASFISC") ? ncm() : QString(),
                sequence,
                scope == QStringLiteral("CDPRODUTO") ? product() : QString(),
                QString(),
                QString::fromLatin1(l.context)};
    }
};

TEST_P(DetailMessageTest, MessagesRoundTripAtEachLevel)
{
    for (int i = 0; i < kLevels; ++i) {
        const Level &l = level(i);
        SCOPED_TRACE(l.name);
        const QString sequence = savedRecord(l);
        // Saving the record may have changed the rule's state, so it is made active again; the 'N'
        // expected below then shows the effect of the message save.
        activateRule();
        frame::rpc::Reply reply = saveMessages(l,
                                               {insert(newMessage(QStringLiteral("Primeira"))),
                                                insert(newMessage(QStringLiteral("Segunda")))},
                                               keysOf(l, sequence));
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        // The two inserts are numbered in the order of the delta, 0001 and 0002, and the reply
        // carries the last.
        EXPECT_EQ(reply.result.toString(), QStringLiteral("0002")) << "the number of the last one";
        EXPECT_EQ(ruleActive(), QStringLiteral("N"));

        frame::DataPacket read = load(QStringLiteral("GetMensagem"), detailArgs(l, sequence));
        EXPECT_EQ(column(read, "DSMENSAGEM"),
                  (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
        EXPECT_EQ(column(read, "NRSEQMSG"),
                  (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
        EXPECT_EQ(column(read, "NRSEQDADOSFISC"), (QStringList{sequence, sequence}));
        // Both rows are taken by index next, so a wrong count has to stop the test here.
        ASSERT_EQ(read.rows.size(), 2);

        frame::Row edited = read.rows.at(0);
        // Index 7 is the position of DSMENSAGEM in the packet, so a change in the field order has
        // to be followed here.
        edited[7] = QStringLiteral("Primeira, revista");
        reply = saveMessages(l, {update(read.rows.at(0), edited), remove(read.rows.at(1))},
                             keysOf(l, sequence));
        ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
        read = load(QStringLiteral("GetMensagem"), detailArgs(l, sequence));
        EXPECT_EQ(column(read, "DSMENSAGEM"), QStringList{QStringLiteral("Primeira, revista")});
    }
    // Each context reads its own record's messages only.
    EXPECT_EQ(count(QStringLiteral("MENSDADOSFISC")), 3);
}

TEST_P(DetailMessageTest, RefusedMessageSavesKeepNothing)
{
    const Level &l = level(1);
    const QString sequence = savedRecord(l);
    ASSERT_TRUE(
        saveMessages(l, {insert(newMessage(QStringLiteral("Guardada")))}, keysOf(l, sequence)).ok);
    // value(0) gives an empty row when nothing was read, so the assertion below reports the
    // problem instead of an index going out of range.
    const frame::Row kept =
        load(QStringLiteral("GetMensagem"), detailArgs(l, sequence)).rows.value(0);
    ASSERT_FALSE(kept.isEmpty());
    const QString defaultSequence = savedRecord(level(0));
    frame::ValueList otherNcm = keysOf(l, sequence);
    // Replaces the NCM and keeps the sequence, so the keys name a record that exists under a
    // different NCM.
    otherNcm[2] = frame::Value(QStringLiteral("01012900"));
    struct Case
    {
        const char *name;
        QList<frame::DeltaChange> changes;
        frame::ValueList keys;
        const char *message;
    };
    // In the third case a valid insert comes before the blank one, which shows that a refused
    // delta is dropped as a whole. In the last, the sequence belongs to a record of the default
    // level and so is not found among the NCM records.
    const Case cases[] = {
        {"record not stored",
         {insert(newMessage(QStringLiteral("X")))},
         keysOf(l, QStringLiteral("0000009999")),
         "Dado fiscal da mensagem não cadastrado."},
        {"record of another NCM",
         {insert(newMessage(QStringLiteral("X")))},
         otherNcm,
         "Dado fiscal da mensagem não cadastrado."},
        {"empty text after a good one",
         {insert(newMessage(QStringLiteral("Boa"))), insert(newMessage(QStringLiteral(" ")))},
         keysOf(l, sequence),
         "Descrição da mensagem deve ser informada."},
        {"message of another record",
         {remove(kept)},
         keysOf(l, defaultSequence),
         "Dado fiscal da mensagem não cadastrado."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const frame::rpc::Reply reply = saveMessages(l, c.changes, c.keys);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
        // The message saved at the start is the one row that may be there, neither joined by
        // another nor removed.
        EXPECT_EQ(count(QStringLiteral("MENSDADOSFISC")), 1);
    }
    // The default level's save of a message that belongs to an NCM record.
    const frame::rpc::Reply reply =
        saveMessages(level(0), {remove(kept)}, keysOf(level(0), defaultSequence));
    // Here the keys name a record that does exist at the default level, so the refusal comes from
    // comparing the message's own keys with them. The count below shows the message survived.
    EXPECT_EQ(reply.message, QStringLiteral("A mensagem não pertence ao dado fiscal informado."));
    EXPECT_EQ(count(QStringLiteral("MENSDADOSFISC")), 1);
}

TEST_P(DetailMessageTest, EachCfopContextReadsItsOwnRecordsMessages)
{
    // Four rows belong to the rule under test and share the number 0001, differing in NCM, product
    // or flag. The fifth belongs to another rule and must not turn up in any result.
    sql(
        QStringLiteral("INSERT INTO MENSCFOPREGRA (CDREGRAFISC, CDCLASFISC, CDPRODUTO, "
                       "IDCFOPINTEREST, NRSEQMSG, DSMENSAGEM) VALUES "
                       "('0000000001', '', '', 'S', '0001', 'padrão S'), "
                       "('0000000001', '', '', 'N', '0001', 'padrão N'), "
                       "('0000000001', '01012100', '', 'S', '0001', 'NCM S'), "
                       "('0000000001', '', '0000000001', 'S', '0001', 'produto S'), "
                       "('0000000002', '', '', 'S', '0001', 'outra regra')"));
    struct Case
    {
        const char *context;
        QString ncm, product, flag;
        QStringList texts;
    };
    // The cases with no texts ask for an NCM or a flag that has no message, and expect an empty
    // packet rather than an error. The lower-case "cr" shows that the context is accepted in
    // either case.
    const Case cases[] = {
        {"CP", {}, {}, QStringLiteral("S"), {QStringLiteral("padrão S")}},
        {"CP", {}, {}, QStringLiteral("N"), {QStringLiteral("padrão N")}},
        {"CN", ncm(), {}, QStringLiteral("S"), {QStringLiteral("NCM S")}},
        {"CN", QStringLiteral("01012900"), {}, QStringLiteral("S"), {}},
        {"CR", {}, product(), QStringLiteral("S"), {QStringLiteral("produto S")}},
        {"cr", {}, product(), QStringLiteral("N"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.context << " " << qPrintable(c.flag));
        const frame::DataPacket read =
            load(QStringLiteral("GetMensagem"), {rule(), QString(), c.ncm, QString(), c.product,
                                                 c.flag, QString::fromLatin1(c.context)});
        EXPECT_EQ(column(read, "DSMENSAGEM"), c.texts);
        // The field list is compared for empty results too, so a caller can rely on the columns
        // when no row comes back.
        EXPECT_EQ(read.fields, server::messageFields());
    }
    const frame::rpc::Reply unknown =
        call(QStringLiteral("GetMensagem"),
             {rule(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("XX")});
    EXPECT_FALSE(unknown.ok);
    // An unknown context is refused with an error, which a caller can tell apart from a context
    // without messages.
    EXPECT_EQ(unknown.code, 1);
}

INSTANTIATE_FOR_BACKENDS(DetailMessageTest);

}  // namespace
