#include "RuleFixture.h"

#include <functional>

namespace {

using namespace Qt::StringLiterals;

const QString kNul = QString(QChar(0));

// A text holding the NUL character is refused as bad input on both products, naming the
// argument (and the field, in a delta), and nothing of the request is kept.
class NulTextTest : public RuleMethodsTest
{};

TEST_P(NulTextTest, TextWithANulIsRefusedByArgumentAndField)
{
    struct Case
    {
        const char *name;
        std::function<frame::rpc::Reply()> send;
        const char *mentions;  // besides "argumento N do método M"
        const char *argument;
    };
    const Case cases[] = {
        {"string argument",
         [this] {
             return call(u"GetRegra"_s, {u"T"_s, QString(u"01"_s + kNul)});
         },
         "", "O argumento 2 do método GetRegra"},
        {"cell of an inserted row",
         [this] {
             return setRegra({insert(ruleRow(u"0000000007"_s, u"Nova"_s + kNul + u"regra"_s))});
         },
         "\"NMREGRAFISC\"", "O argumento 1 do método SetRegra"},
        {"cell of an edited row, after a valid change",
         [this] {
             const frame::Row loaded = stored(u"0000000002"_s);
             frame::Row edited = loaded;
             edited[6] = kNul;
             return setRegra(
                 {insert(ruleRow(u"0000000008"_s, u"Outra"_s)), update(loaded, edited)});
         },
         "\"DSMENSREGRAFISC\"", "O argumento 1 do método SetRegra"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 rules = count(u"REGRAFISCAL"_s);
        const qint64 audited = count(u"AUDITLOG"_s);
        const frame::rpc::Reply reply = c.send();
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.code, -32602);
        EXPECT_TRUE(reply.message.contains(QString::fromUtf8(c.argument)))
            << qPrintable(reply.message);
        EXPECT_TRUE(reply.message.contains(u"caractere nulo"_s)) << qPrintable(reply.message);
        EXPECT_TRUE(reply.message.contains(QString::fromUtf8(c.mentions)))
            << qPrintable(reply.message);
        EXPECT_EQ(count(u"REGRAFISCAL"_s), rules);
        EXPECT_EQ(count(u"AUDITLOG"_s), audited);
        EXPECT_EQ(stored(u"0000000002"_s).at(6), QVariant(u"Obs. Compras"_s));
    }
}

// Every other control character travels and is stored as sent.
TEST_P(NulTextTest, OtherControlCharactersAreStoredAsSent)
{
    const QString name = u"Linha\u0001\tdois\n"_s;
    ASSERT_TRUE(setRegra({insert(ruleRow(u"0000000009"_s, name))}).ok);
    EXPECT_EQ(stored(u"0000000009"_s).at(1), QVariant(name));
}

INSTANTIATE_FOR_BACKENDS(NulTextTest);

}  // namespace
