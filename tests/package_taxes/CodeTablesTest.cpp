#include "TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/core/NetConnection.h"
#include "rules/TaxListController.h"
#include "taxdetail/CodeTableCache.h"

using namespace Qt::StringLiterals;
using frame::Value;

namespace {

frame::DataPacket codes(int rows)
{
    frame::DataPacket p;
    p.fields = {{u"CODIGO"_s, frame::FieldType::String, 3}};
    for (int i = 0; i < rows; ++i)
        p.rows.append({QString::number(i)});
    return p;
}

// An answer of getImpostoGeral: "S", three empty levels, then what the code tables are.
Value answerWith(QList<Value> tables, std::optional<Value> version = std::nullopt)
{
    QList<Value> items{Value(u"S"_s)};
    for (int level = 0; level < 3; ++level)
        items.append(Value::fromPacket(codes(0)));
    items.append(tables);
    if (version)
        items.append(*version);
    return Value::fromArray(items);
}

QList<Value> tables(int rows)
{
    return QList<Value>(4, Value::fromPacket(codes(rows)));
}

const QList<Value> kUnchanged(4, Value());

// The four record sets the main screen reaches through getImpostoGeral.
class CodeTableSets
{
public:
    std::array<frame::RecordSet *, 4> all()
    {
        return {&m_sets[0], &m_sets[1], &m_sets[2], &m_sets[3]};
    }
    frame::RecordSet &first() { return m_sets[0]; }

private:
    frame::RecordSet m_sets[4];
};

}  // namespace

// Four packets are always taken, with the version beside them; four nulls only as the
// answer to the version held. Anything else is refused before a record set changes.
TEST(CodeTableCacheTest, TakesTablesOrKeepsThemForTheVersionHeld)
{
    CodeTableSets sets;
    taxdetail::CodeTableCache cache(sets.all());
    EXPECT_EQ(cache.versionArgument(), Value(QString()));
    EXPECT_FALSE(cache.fits(answerWith(kUnchanged, Value(u"7"_s))));  // nothing held yet

    // A server without a counter sends tables and an empty version: nothing is held.
    ASSERT_TRUE(cache.fits(answerWith(tables(2), Value(QString()))));
    cache.take(answerWith(tables(2), Value(QString())));
    EXPECT_EQ(sets.first().recordCount(), 2);
    EXPECT_EQ(cache.versionArgument(), Value(QString()));

    ASSERT_TRUE(cache.fits(answerWith(tables(3), Value(u"7"_s))));
    cache.take(answerWith(tables(3), Value(u"7"_s)));
    EXPECT_EQ(sets.first().recordCount(), 3);
    EXPECT_EQ(cache.versionArgument(), Value(u"7"_s));

    sets.first().setRecNo(2);
    ASSERT_TRUE(cache.fits(answerWith(kUnchanged, Value(u"7"_s))));
    cache.take(answerWith(kUnchanged, Value(u"7"_s)));
    EXPECT_EQ(sets.first().recordCount(), 3);
    EXPECT_EQ(sets.first().recNo(), 2);  // not reloaded
    EXPECT_EQ(cache.version(), u"7"_s);

    QList<Value> mixed = tables(1);
    mixed[2] = Value();
    const struct
    {
        const char *name;
        Value answer;
    } refused[] = {
        {"unchanged for another version", answerWith(kUnchanged, Value(u"8"_s))},
        {"unchanged without a version", answerWith(kUnchanged)},
        {"tables and nulls", answerWith(mixed, Value(u"8"_s))},
        {"a version that is not a text", answerWith(tables(1), Value::fromDouble(8))},
        {"too short", answerWith(tables(1).mid(0, 3))},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(cache.fits(c.answer));
    }
    EXPECT_EQ(cache.version(), u"7"_s);
    EXPECT_EQ(sets.first().recordCount(), 3);

    // A record set closed since holds nothing: the tables are asked for again.
    sets.first().close();
    EXPECT_EQ(cache.versionArgument(), Value(QString()));
    EXPECT_FALSE(cache.fits(answerWith(kUnchanged, Value(u"7"_s))));
}

// On the screen: a move to another tax sends the version held and keeps the four record
// sets untouched; after another program changed a code table the next move reloads them.
TEST_F(TaxScreenTest, TaxMovesReloadTheCodeTablesOnlyAfterTheyChanged)
{
    QList<frame::ValueList> sent;
    int scrolls = 0;
    const std::array codeSets{form->cdsEnqLegalIPI, form->cdsCodEspSubTrib, form->cdsCodBenefFiscal,
                              form->cdsCodClassTrib};
    // Sees the calls and the four sets' scrolls for this test only, whatever way it ends.
    struct Watch
    {
        TfrmParamFiscCent *form;
        std::array<frame::RecordSet *, 4> sets;
        ~Watch()
        {
            form->netParamFiscCent->setCallObserver({});
            for (frame::RecordSet *set : sets)
                set->events().afterScroll = nullptr;
        }
    } watch{form, codeSets};
    form->netParamFiscCent->setCallObserver(
        [&sent](const QString &method, const frame::ValueList &args) {
            if (method == u"getImpostoGeral"_s)
                sent.append(args);
        });
    for (frame::RecordSet *set : codeSets)
        set->events().afterScroll = [&scrolls](frame::RecordSet &) { ++scrolls; };
    frame::RecordSet *cest = form->cdsCodEspSubTrib;

    showRule("0000000001");
    ASSERT_TRUE(frame::guarded(u"load"_s, [&] { form->taxList().loadTaxList(); }));
    ASSERT_TRUE(showTax("01", "N"));
    ASSERT_FALSE(sent.isEmpty());
    const int cestRows = cest->recordCount();
    ASSERT_GT(cestRows, 10);
    for (frame::RecordSet *set : codeSets)
        EXPECT_TRUE(set->isActive()) << set->objectName().toStdString();

    cest->setRecNo(5);
    scrolls = 0;
    sent.clear();
    ASSERT_TRUE(showTax("02", "N"));
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(sent[0].size(), 5);
    const QString held = sent[0][4].toString();
    EXPECT_FALSE(held.isEmpty());
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(cest->recNo(), 5);
    EXPECT_EQ(cest->recordCount(), cestRows);
    // The levels did load, for the new tax.
    ASSERT_FALSE(form->cdsImpostoPadrao->isEmpty());
    EXPECT_EQ(form->cdsImpostoPadrao->fieldText(u"CDIMPOSTO"_s), u"02"_s);

    exec(u"INSERT INTO CEST (CDCEST, DSCEST) VALUES ('9999990', 'Novo item')"_s);
    ASSERT_TRUE(showTax("01", "N"));
    EXPECT_EQ(sent.last().value(4).toString(), held);
    EXPECT_EQ(cest->recordCount(), cestRows + 1);
    EXPECT_EQ(cest->recNo(), 1);
    EXPECT_GT(scrolls, 0);

    scrolls = 0;
    ASSERT_TRUE(showTax("02", "N"));
    EXPECT_NE(sent.last().value(4).toString(), held);  // the new version goes along
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(cest->recordCount(), cestRows + 1);

    exec(u"DELETE FROM CEST WHERE CDCEST = '9999990'"_s);
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
