#include "DetailScreen.h"

#include "rules/Cli_vtr80900.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSequence = u"NRSEQDADOSFISC"_s;
const QString kPassedOn = u"VRIMPOSTOREP"_s;
const QString kFecp = u"VRADICALIQFECP"_s;

// A number of the record of `sequence` in `set`, as text; "none" without the record.
QString numberIn(frame::RecordSet &set, const QString &sequence, const QString &field)
{
    if (!set.locateValue(kSequence, sequence))
        return u"none"_s;
    return QString::number(set.fieldByName(field)->asFloat());
}

}  // namespace

// The sales rule's IPI holds one default record.
class DefaultSaveTest : public DetailScreenTest
{
protected:
    void SetUp() override
    {
        DetailScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(showTax("02", "N"));
        details = form->cdsImpostoPadrao;
        ASSERT_EQ(details->recordCount(), 1);
        sequence = text(*details, u"NRSEQDADOSFISC");
    }

    // A number of the record typed in the grid and confirmed; false when the post or its
    // save failed.
    bool postNumber(const QString &field, double value)
    {
        return act([&] {
            details->edit();
            details->fieldByName(field)->setValue(value);
            details->post();
        });
    }

    static QString stored(const QString &sequence, const QString &field)
    {
        const QVariant value = scalar(
            u"SELECT %1 FROM DADOSFISCPADRAO WHERE CDREGRAFISC = '0000000001' "
            "AND CDIMPOSTO = '02' AND NRSEQDADOSFISC = '%2'"_s.arg(field, sequence));
        return value.isValid() ? QString::number(value.toDouble()) : u"none"_s;
    }

    QString deactivated() const { return form->msgPadrao.Msg(u"Regra_Desativada"_s); }
    bool ruleShownActive() const { return text(*form->cdsRegra, u"IDATIVREGRAFISC") == u"S"; }

    frame::RecordSet *details = nullptr;
    QString sequence;
};

// Another user stored a twin of the record: the server refuses the change, which stays
// pending and goes to the server with the next change once the twin is gone.
TEST_F(DefaultSaveTest, RefusedChangeStaysPendingAndGoesWithTheNextSaveInOneDelta)
{
    const QString before = stored(sequence, kPassedOn);
    copyDefaultRecord(u"02"_s, sequence, u"0000000999"_s);
    interaction.clear();
    EXPECT_FALSE(postNumber(kPassedOn, 2.0));
    ASSERT_EQ(details->changeCount(), 1) << lastMessage().toStdString();
    EXPECT_FALSE(lastMessage().isEmpty());
    EXPECT_FALSE(interaction.texts().contains(deactivated()));
    EXPECT_EQ(details->state(), u"browse"_s);
    EXPECT_EQ(numberIn(*details, sequence, kPassedOn), u"2"_s) << "the row stays as left";
    EXPECT_EQ(numberIn(*form->cdsAuxImpostoPadrao, sequence, kPassedOn), before)
        << "the copy keeps what the server holds";
    EXPECT_EQ(stored(sequence, kPassedOn), before);
    EXPECT_TRUE(ruleShownActive()) << "nothing was saved, the rule keeps its state";
    EXPECT_EQ(interaction.busyDepth(), 0);

    exec(u"DELETE FROM DADOSFISCPADRAO WHERE NRSEQDADOSFISC = '0000000999'"_s);
    interaction.clear();
    EXPECT_TRUE(postNumber(kFecp, 3.0)) << lastMessage().toStdString();
    EXPECT_EQ(stored(sequence, kPassedOn), u"2"_s) << "the refused change went with the next";
    EXPECT_EQ(stored(sequence, kFecp), u"3"_s);
    EXPECT_EQ(details->changeCount(), 0);
    EXPECT_EQ(text(*details, u"NRSEQDADOSFISC"), sequence) << "the saved record is current";
    EXPECT_EQ(interaction.texts(), QStringList{deactivated()});
    EXPECT_FALSE(ruleShownActive());
    EXPECT_EQ(Cli_vtr80900::unit().stRegraControlada, QLatin1String(kRule));
    for (frame::RecordSet *set : {details, form->cdsAuxImpostoPadrao}) {
        SCOPED_TRACE(set->objectName().toStdString());
        EXPECT_EQ(numberIn(*set, sequence, kPassedOn), u"2"_s);
        EXPECT_EQ(numberIn(*set, sequence, kFecp), u"3"_s);
    }
    EXPECT_EQ(interaction.busyDepth(), 0);
}

// A deleted record leaves the server and the copy; typed in again, it comes back under the
// sequence the server gives it, current after the level's reload.
TEST_F(DefaultSaveTest, DeleteAndInsertSaveAtOnceAndTheNewRecordIsCurrentByItsSequence)
{
    QVariantMap typed;
    for (const frame::Field *field : details->fields())
        typed.insert(field->fieldName(), field->value());
    typed.remove(kSequence);

    EXPECT_TRUE(act([&] { details->remove(); })) << lastMessage().toStdString();
    EXPECT_EQ(stored(sequence, kPassedOn), u"none"_s);
    EXPECT_EQ(details->changeCount(), 0);
    EXPECT_EQ(form->cdsAuxImpostoPadrao->recordCount(), 0);
    EXPECT_TRUE(interaction.texts().contains(deactivated()));

    EXPECT_TRUE(act([&] {
        details->append();
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            details->fieldByName(it.key())->setValue(it.value());
        details->post();
    })) << lastMessage().toStdString();
    const QString added = scalar(
                              u"SELECT MAX(NRSEQDADOSFISC) FROM DADOSFISCPADRAO WHERE "
                              "CDREGRAFISC = '0000000001' AND CDIMPOSTO = '02'"_s)
                              .toString();
    EXPECT_FALSE(added.isEmpty());
    EXPECT_NE(added, sequence) << "a new record gets a new sequence";
    EXPECT_EQ(details->recordCount(), 1);
    EXPECT_EQ(text(*details, u"NRSEQDADOSFISC"), added);
    EXPECT_EQ(details->changeCount(), 0);
    EXPECT_EQ(form->cdsAuxImpostoPadrao->recordCount(), 1);
    EXPECT_EQ(interaction.busyDepth(), 0);
}

// Moving in browse empties the message rows of the record left; a row being inserted keeps
// them. Either way the level's CEST display marker follows the record arrived on. The
// sales rule's ICMS holds two default records.
TEST_F(DetailScreenTest, ScrollEmptiesTheMessagesOnlyOutsideEditingAndMarksTheRecord)
{
    ASSERT_TRUE(showTax("01", "N"));
    frame::RecordSet &details = *form->cdsImpostoPadrao;
    ASSERT_EQ(details.recordCount(), 2);
    frame::RecordSet &messages = *form->cdsMensagem;
    const auto oneMessage = [&] {
        messages.createEmpty();
        messages.append();
        messages.fieldByName(u"DSMENSAGEM"_s)->setValue(u"Texto"_s);
        messages.post();
    };
    int &marker = Cli_vtr80900::unit().inAuxMascaraCDCESTPadrao;
    const struct
    {
        const char *name;
        std::function<void()> move;
        int messagesAfter;
        int markerAfter;
    } cases[] = {
        {"browse, to the second", [&] { details.setRecNo(2); }, 0, 2},
        {"browse, to the first", [&] { details.setRecNo(1); }, 0, 1},
        {"inserting", [&] { details.append(); }, 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        oneMessage();
        marker = -1;
        c.move();
        EXPECT_EQ(messages.recordCount(), c.messagesAfter);
        EXPECT_EQ(marker, c.markerAfter);
    }
    details.cancel();
}

// Each level sends its record with its own save and keeps its copy in step with the server.
TEST_F(DetailScreenTest, EachLevelSavesItsRecordAndItsCopyFollows)
{
    const struct
    {
        const char *tax;
        frame::RecordSet *TfrmParamFiscCent::*set;
        frame::RecordSet *TfrmParamFiscCent::*aux;
        const char *table;
    } cases[] = {
        {"02", &TfrmParamFiscCent::cdsImpostoPadrao, &TfrmParamFiscCent::cdsAuxImpostoPadrao,
         "DADOSFISCPADRAO"},
        {"02", &TfrmParamFiscCent::cdsImpostoNCM, &TfrmParamFiscCent::cdsAuxImpostoNCM,
         "DADOSFISCNCM"},
        {"01", &TfrmParamFiscCent::cdsImpostoProduto, &TfrmParamFiscCent::cdsAuxProdutoImposto,
         "DADOSFISCPRODUTO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(showTax(c.tax, "N"));
        frame::RecordSet &details = *(form->*c.set);
        ASSERT_FALSE(details.isEmpty());
        const QString sequence = text(details, u"NRSEQDADOSFISC");
        interaction.clear();
        EXPECT_TRUE(act([&] {
            details.edit();
            details.fieldByName(kPassedOn)->setValue(7.0);
            details.post();
        })) << lastMessage().toStdString();
        EXPECT_EQ(scalar(u"SELECT VRIMPOSTOREP FROM %1 WHERE CDREGRAFISC = '0000000001' AND "
                         "CDIMPOSTO = '%2' AND NRSEQDADOSFISC = '%3'"_s.arg(
                             QLatin1String(c.table), QLatin1String(c.tax), sequence))
                      .toDouble(),
                  7.0);
        EXPECT_EQ(details.changeCount(), 0);
        EXPECT_EQ(text(details, u"NRSEQDADOSFISC"), sequence);
        EXPECT_EQ(numberIn(*(form->*c.aux), sequence, kPassedOn), u"7"_s);
        EXPECT_EQ(interaction.busyDepth(), 0);
    }
}
