/*
 * Saves rules through setRegra and reads them back to check what the server stores, derives and
 * refuses. An update pairs the row as loaded with an edited copy, and the loaded one is what the
 * server compares with the stored rule to notice a conflict. Fields are addressed by their
 * position in the rule list: 0 code, 1 name, 2 tax group, 4 validity, 5 use of fiscal groups, 6
 * message, 7 active flag. Refusals answer code 1 and conflicts code 2, and neither may alter what
 * is stored.
 */
#include "RuleFixture.h"

namespace {

class RuleSaveTest : public RuleMethodsTest
{
protected:
    qint64 rows(const char *table) { return count(QLatin1String(table)); }
};

TEST_P(RuleSaveTest, InsertUpdateDeleteRoundTrip)
{
    const QString code = call(QStringLiteral("getPrxCdRegraFisc")).result.toString();
    frame::Row row = ruleRow(code, QStringLiteral("Exportação"));
    frame::rpc::Reply reply = setRegra({insert(row)});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    const frame::Row loaded = stored(code);
    // An empty row means the rule was not found; stopping here keeps the edits by index below
    // within range.
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(loaded, row);

    frame::Row edited = loaded;
    edited[1] = QStringLiteral("Exportação direta");
    edited[6] = QStringLiteral("Observação nova");
    reply = setRegra({update(loaded, edited)});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    // The whole row can be compared because a new rule is inactive: the deactivation that a change
    // brings to an active rule has nothing to alter here.
    EXPECT_EQ(stored(code), edited);

    // A tax and a message are attached with plain SQL, so that the delete has dependent rows to
    // take with it.
    sql(QStringLiteral("INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP) "
                       "VALUES (?, '01', 'N')"),
        {code});
    sql(QStringLiteral("INSERT INTO MENSREGRAFISC (CDREGRAFISC, NRMENSREGRAFISC) VALUES (?, '1')"),
        {code});
    reply = setRegra({remove(edited)});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    EXPECT_TRUE(stored(code).isEmpty());
    // What hung off the rule goes with it; the other rules keep theirs.
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT COUNT(*) FROM IMPOSTOREGRA WHERE CDREGRAFISC = '%1'").arg(code))
            .toInt(),
        0);
    // The only message was this rule's, so its table ends empty, while the tax table goes back to
    // the fixture's three rows.
    EXPECT_EQ(rows("MENSREGRAFISC"), 0);
    EXPECT_EQ(rows("IMPOSTOREGRA"), 3);
}

// The screens mirror the deactivation without sending it; the stored flag follows here.
TEST_P(RuleSaveTest, ChangingAnActiveRulesDataDeactivatesIt)
{
    const QString code = QStringLiteral("0000000003");
    const frame::Row loaded = stored(code);
    ASSERT_EQ(loaded.at(7).toString(), QStringLiteral("S"));
    // Old and new rows are equal, which shows that the deactivation depends on a changed value and
    // not on an update having arrived.
    frame::rpc::Reply reply = setRegra({update(loaded, loaded)});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    EXPECT_EQ(stored(code).at(7).toString(), QStringLiteral("S")) << "nothing changed";

    // Field 7 of the edited copy still says S, so the N read back below is the server's own doing.
    frame::Row edited = loaded;
    edited[6] = QStringLiteral("Observação nova");
    reply = setRegra({update(loaded, edited)});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    const frame::Row after = stored(code);
    EXPECT_EQ(after.at(6).toString(), QStringLiteral("Observação nova"));
    EXPECT_EQ(after.at(7).toString(), QStringLiteral("N"));
    // The pattern looks for the flag's new value N inside the audited text. Exactly one match is
    // expected, so the update that changed nothing must not have logged one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AUDITLOG WHERE NMTABELA = 'REGRAFISCAL' "
                                   "AND DSVALORNOVO LIKE '%\"IDATIVREGRAFISC\":\"N\"%'"))
                  .toInt(),
              1)
        << "the deactivation is audited";
}

TEST_P(RuleSaveTest, EmptyCodeIsAssignedByTheServer)
{
    const frame::rpc::Reply reply =
        setRegra({insert(ruleRow(QString(), QStringLiteral("Sem código")))});
    ASSERT_TRUE(reply.ok) << qPrintable(reply.message);
    // The reply's result is how the caller learns the code its rule was stored under.
    const QString code = reply.result.toString();
    ASSERT_EQ(code.size(), 10);
    EXPECT_EQ(stored(code).at(1).toString(), QStringLiteral("Sem código"));
}

struct Refusal
{
    const char *name;
    // Called when its case runs, so the deltas that start from stored rows read them at that
    // moment.
    std::function<QList<frame::DeltaChange>()> changes;
    const char *message;
};

TEST_P(RuleSaveTest, RefusedDeltasChangeNothing)
{
    // Works on its own copy of the row, so the caller's row can still serve as the old side of the
    // update.
    auto withField = [](frame::Row row, int field, QVariant v) {
        row[field] = std::move(v);
        return row;
    };
    // Belongs to none of the fixture's rules. Several cases insert it, and they fail for their own
    // reason only as long as no earlier refusal has left it stored.
    const QString fresh = QStringLiteral("0000000050");
    const Refusal refusals[] = {
        {"duplicate code",
         [&] { return QList{insert(ruleRow(QStringLiteral("0000000001"), QStringLiteral("X")))}; },
         "Código de Regra já cadastrado."},
        {"same code twice in one delta",
         [&] {
             return QList{insert(ruleRow(fresh, QStringLiteral("A"))),
                          insert(ruleRow(fresh, QStringLiteral("B")))};
         },
         "Código de Regra já cadastrado."},
        {"code with letters",
         [&] { return QList{insert(ruleRow(QStringLiteral("12A"), QStringLiteral("X")))}; },
         "O código da regra fiscal deve ter até dez dígitos."},
        {"no name", [&] { return QList{insert(ruleRow(fresh, QStringLiteral("  ")))}; },
         "Nome da Regra deve ser informado."},
        {"unknown tax group",
         [&] {
             return QList{
                 insert(ruleRow(fresh, QStringLiteral("X"), QStringLiteral("0000000077")))};
         },
         "Grupo de Impostos não cadastrado."},
        {"no validity",
         [&] {
             return QList{insert(withField(ruleRow(fresh, QStringLiteral("X")), 4, QVariant()))};
         },
         "Validade deve ser informada."},
        {"flag outside S/N",
         [&] {
             return QList{
                 insert(withField(ruleRow(fresh, QStringLiteral("X")), 5, QStringLiteral("x")))};
         },
         "O indicador \"Utiliza Grupo Fiscal?\" deve ser S ou N."},
        {"new rule already active",
         [&] {
             return QList{insert(ruleRow(fresh, QStringLiteral("X"), QStringLiteral("0000000001"),
                                         QStringLiteral("S")))};
         },
         "Uma regra fiscal nova deve ser incluída inativa."},
        {"code changed by an update",
         [&] {
             const frame::Row before = stored(QStringLiteral("0000000002"));
             return QList{update(before, withField(before, 0, fresh))};
         },
         "O código de uma regra fiscal não pode ser alterado."},
        {"tax group changed while the rule has taxes",
         [&] {
             // This rule already has tax 01 and belongs to tax group 0000000001, so the move to
             // group 0000000002 must be refused.
             const frame::Row before = stored(QStringLiteral("0000000002"));
             return QList{update(before, withField(before, 2, QStringLiteral("0000000002")))};
         },
         "O agrupamento de impostos de uma regra fiscal que já possui impostos não pode ser "
         "alterado."},
        {"delete of a rule with bindings, after a valid insert",
         [&] {
             // The valid insert comes first, so refusing the delete must also undo a change that
             // was acceptable.
             return QList{insert(ruleRow(fresh, QStringLiteral("Válida"))),
                          remove(stored(QStringLiteral("0000000001")))};
         },
         "Operação bloqueada. Regra Fiscal possui vínculos fiscais."},
    };
    // Taken once, before the first case: each refusal is compared with the same starting list, so
    // a leftover from any of them shows.
    const frame::DataPacket before =
        load(QStringLiteral("GetRegra"), {QStringLiteral("T"), QString()});
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        const frame::rpc::Reply reply = setRegra(r.changes());
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, 1);
        EXPECT_EQ(reply.message, QString::fromUtf8(r.message));
        EXPECT_EQ(load(QStringLiteral("GetRegra"), {QStringLiteral("T"), QString()}), before);
    }
    // An audit entry for a refused change must vanish with it, including one for the valid insert
    // of the last case.
    EXPECT_EQ(rows("AUDITLOG"), 0);
}

TEST_P(RuleSaveTest, StaleRowIsAConflict)
{
    const frame::Row loaded = stored(QStringLiteral("0000000003"));
    frame::Row mine = loaded;
    mine[1] = QStringLiteral("Minha versão");
    frame::Row theirs = loaded;
    theirs[1] = QStringLiteral("Versão de outro usuário");
    // Both edits start from the same loaded row. Saving this one first changes the stored name
    // and, as the rule was active, its flag, so the old side of the second update no longer
    // matches.
    ASSERT_TRUE(setRegra({update(loaded, theirs)}).ok);

    const frame::rpc::Reply reply = setRegra({update(loaded, mine)});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, 2);
    theirs[7] = QStringLiteral("N");  // their change deactivated the rule
    // The first save stays whole: nothing of the conflicting row is merged into it.
    EXPECT_EQ(stored(QStringLiteral("0000000003")), theirs);
}

INSTANTIATE_FOR_BACKENDS(RuleSaveTest);

}  // namespace
