/*
 * Checks what a client can read about fiscal rules: the list GetRegra answers and the next code
 * getPrxCdRegraFisc proposes. The list tests compare the filters and the exact field layout with
 * the fixture's three rules. The code tests follow the sequence behind the proposals as rules are
 * stored under its codes or ahead of it, as it runs out, and as four threads ask at once.
 */
#include "RuleFixture.h"

#include "db/Keys.h"

#include <QSet>

#include <thread>
#include <vector>

namespace {

struct ListCase
{
    const char *code;
    const char *tax;
    std::vector<const char *> expected;
};

TEST_P(RuleMethodsTest, GetRegraListsByCodeAndByTax)
{
    // "T" asks for all rules, while an empty code matches none. Code and tax must both fit: rule
    // 0000000002 exists, but with tax 09 the answer is empty, since only 0000000003 has that tax.
    const ListCase cases[] = {
        {"T", "", {"0000000001", "0000000002", "0000000003"}},
        {"T", "01", {"0000000001", "0000000002"}},  // either origin of the tax counts
        {"T", "09", {"0000000003"}},
        {"T", "77", {}},
        {"0000000002", "", {"0000000002"}},
        {"0000000002", "09", {}},
        {"0000000099", "", {}},
        {"", "", {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.tax);
        const frame::DataPacket p = load(QStringLiteral("GetRegra"),
                                         {QString::fromLatin1(c.code), QString::fromLatin1(c.tax)});
        QStringList expected;
        for (const char *code : c.expected)
            expected.append(QString::fromLatin1(code));
        EXPECT_EQ(column(p, "CDREGRAFISC"), expected);
    }
}

TEST_P(RuleMethodsTest, GetRegraRowHasTheRuleListLayout)
{
    const frame::DataPacket p =
        load(QStringLiteral("GetRegra"), {QStringLiteral("0000000002"), QString()});
    ASSERT_EQ(p.rows.size(), 1);
    struct Expect
    {
        const char *field;
        frame::FieldType type;
        int size;
        QVariant value;
    };
    // Compared by index, so the order is part of the contract; the save tests address the same
    // fields by these positions.
    const Expect expected[] = {
        {"CDREGRAFISC", frame::FieldType::String, 10, QStringLiteral("0000000002")},
        {"NMREGRAFISC", frame::FieldType::String, 50, QStringLiteral("Compras")},
        {"CDGRUPIMPOSTO", frame::FieldType::String, 10, QStringLiteral("0000000001")},
        {"NMGRUPIMPOSTO", frame::FieldType::String, 30, QStringLiteral("Mercadorias")},
        {"DTVALREGRAFISC", frame::FieldType::DateTime, 0, validity()},
        {"IDUTGRUPOFISCAL", frame::FieldType::String, 1, QStringLiteral("S")},
        {"DSMENSREGRAFISC", frame::FieldType::String, 150, QStringLiteral("Obs. Compras")},
        {"IDATIVREGRAFISC", frame::FieldType::String, 1, QStringLiteral("N")},
    };
    // Must stop the test on a mismatch, because the loop below uses the answer's field count to
    // index this table.
    ASSERT_EQ(p.fields.size(), std::size(expected));
    for (qsizetype i = 0; i < p.fields.size(); ++i) {
        const Expect &e = expected[i];
        SCOPED_TRACE(e.field);
        EXPECT_EQ(p.fields[i].name, QLatin1String(e.field));
        EXPECT_EQ(p.fields[i].type, e.type);
        EXPECT_EQ(p.fields[i].size, e.size);
        EXPECT_EQ(p.rows[0][i], e.value);
    }
}

TEST_P(RuleMethodsTest, NextRuleCodeIsFreeAndAdvances)
{
    const frame::rpc::Reply first = call(QStringLiteral("getPrxCdRegraFisc"));
    ASSERT_TRUE(first.ok) << qPrintable(first.message);
    const QString code = first.result.toString();
    ASSERT_EQ(code.size(), 10);
    EXPECT_TRUE(stored(code).isEmpty()) << "the proposed code is already taken";

    ASSERT_TRUE(setRegra({insert(ruleRow(code, QStringLiteral("Nova")))}).ok);
    const QString second = call(QStringLiteral("getPrxCdRegraFisc")).result.toString();
    EXPECT_EQ(second.toLongLong(), code.toLongLong() + 1);

    // A code typed by a user ahead of the sequence is skipped, not proposed again.
    const QString typed = db::tenDigits(second.toLongLong() + 1);
    // Takes the code the sequence would give next. If second were 5, the typed code would be 6 and
    // the following proposal must be 7.
    addRule(typed, QStringLiteral("Digitada"), QStringLiteral("0000000001"), QStringLiteral("N"),
            QStringLiteral("N"));
    const QString third = call(QStringLiteral("getPrxCdRegraFisc")).result.toString();
    EXPECT_EQ(third.toLongLong(), typed.toLongLong() + 1);
}

TEST_P(RuleMethodsTest, NextRuleCodeReportsExhaustionInsideItsText)
{
    // The largest number that fits the ten characters of a rule code, so the sequence has no next
    // value to give.
    sql(QStringLiteral("INSERT INTO CHAVESEQ (NMCHAVE, NRULTIMO) VALUES (?, 9999999999)"),
        {db::keys::ruleCode()});
    const frame::rpc::Reply reply = call(QStringLiteral("getPrxCdRegraFisc"));
    ASSERT_TRUE(reply.ok);  // the failure travels in the text, as the client expects
    EXPECT_EQ(reply.result.toString(),
              QStringLiteral("ERRONão há código livre para uma nova regra fiscal."));
}

// Clients asking at the same moment never get the same code.
TEST_P(RuleMethodsTest, ParallelRequestsGetDistinctCodes)
{
    constexpr int kClients = 4;
    constexpr int kCalls = 10;
    // One list per thread, all created before the threads start. Each thread appends only to its
    // own list and the vector is not resized meanwhile, so no lock is needed.
    std::vector<QStringList> codes(kClients);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // c is captured by value because the loop changes it while the thread runs. The other
        // locals are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, c] {
            testsupport::RawClient client(port());
            for (int i = 0; i < kCalls; ++i) {
                const frame::rpc::Reply r = client.call(QStringLiteral("getPrxCdRegraFisc"));
                // A failure is stored as text instead of being asserted inside the thread; the
                // length check after the join then prints it.
                codes[c].append(r.ok ? r.result.toString() : QStringLiteral("falha: ") + r.message);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    QSet<QString> distinct;
    for (const QStringList &list : codes) {
        for (const QString &code : list) {
            EXPECT_EQ(code.size(), 10) << qPrintable(code);
            distinct.insert(code);
        }
    }
    // 4 clients with 10 calls make 40; a single repeated code would leave 39 in the set.
    EXPECT_EQ(distinct.size(), kClients * kCalls);
}

INSTANTIATE_FOR_BACKENDS(RuleMethodsTest);

}  // namespace
