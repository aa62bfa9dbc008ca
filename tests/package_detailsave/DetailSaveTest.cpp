#include "DetailScreen.h"

#include "rules/Cli_vtr80900.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSequence = u"NRSEQDADOSFISC"_s;
const QString kRate = u"VRALIQUOTA"_s;

QString rateIn(frame::RecordSet &set, const QString &sequence)
{
    if (!set.locateValue(kSequence, sequence))
        return u"none"_s;
    return QString::number(set.fieldByName(kRate)->asFloat());
}

}  // namespace

// The sales rule's ICMS holds an in-state record (18 %) and an interstate one (12 %).
class DefaultSaveTest : public DetailScreenTest
{
protected:
    void SetUp() override
    {
        DetailScreenTest::SetUp();
        ASSERT_TRUE(showTax("01", "N"));
        details = form->cdsImpostoPadrao;
        ASSERT_EQ(details->recordCount(), 2);
        ASSERT_TRUE(details->locateValue(u"IDCSTINTEREST"_s, u"E"_s));
        inState = text(*details, u"NRSEQDADOSFISC");
        ASSERT_TRUE(details->locateValue(u"IDCSTINTEREST"_s, u"I"_s));
        interstate = text(*details, u"NRSEQDADOSFISC");
    }

    // The record edited in the grid and confirmed; false when the post or its save failed.
    bool postRate(const QString &sequence, double rate)
    {
        if (!details->locateValue(kSequence, sequence))
            return false;
        return act([&] {
            details->edit();
            details->fieldByName(kRate)->setValue(rate);
            details->post();
        });
    }

    QString deactivated() const { return form->msgPadrao.Msg(u"Regra_Desativada"_s); }
    static QString storedDefaultRate(const QString &sequence)
    {
        const QVariant rate = scalar(
            u"SELECT VRALIQUOTA FROM DADOSFISCPADRAO WHERE CDREGRAFISC = '0000000001' "
            "AND CDIMPOSTO = '01' AND NRSEQDADOSFISC = '%1'"_s.arg(sequence));
        return rate.isValid() ? QString::number(rate.toDouble()) : u"none"_s;
    }
    bool ruleShownActive() const { return text(*form->cdsRegra, u"IDATIVREGRAFISC") == u"S"; }

    frame::RecordSet *details = nullptr;
    QString inState, interstate;
};

// Another user stored a twin of the in-state record: the server refuses the change, which
// stays pending, and goes to the server with the next change once the twin is gone.
TEST_F(DefaultSaveTest, RefusedChangeStaysPendingAndGoesWithTheNextSaveInOneDelta)
{
    copyDefaultRecord(inState, u"0000000999"_s);
    interaction.clear();
    EXPECT_FALSE(postRate(inState, 19.0));
    EXPECT_FALSE(lastMessage().isEmpty());
    EXPECT_FALSE(interaction.texts().contains(deactivated()));
    EXPECT_EQ(details->changeCount(), 1);
    EXPECT_EQ(details->state(), u"browse"_s);
    EXPECT_EQ(rateIn(*details, inState), u"19"_s) << "the row stays as the user left it";
    EXPECT_EQ(rateIn(*form->cdsAuxImpostoPadrao, inState), u"18"_s)
        << "the copy keeps what the server holds";
    EXPECT_EQ(storedDefaultRate(inState), u"18"_s);
    EXPECT_TRUE(ruleShownActive()) << "nothing was saved, the rule keeps its state";
    EXPECT_EQ(interaction.busyDepth(), 0);

    exec(u"DELETE FROM DADOSFISCPADRAO WHERE NRSEQDADOSFISC = '0000000999'"_s);
    interaction.clear();
    EXPECT_TRUE(postRate(interstate, 11.0)) << lastMessage().toStdString();
    EXPECT_EQ(storedDefaultRate(inState), u"19"_s) << "the refused change went with the next";
    EXPECT_EQ(storedDefaultRate(interstate), u"11"_s);
    EXPECT_EQ(details->changeCount(), 0);
    EXPECT_EQ(text(*details, u"NRSEQDADOSFISC"), interstate) << "the saved record is current";
    EXPECT_EQ(interaction.texts(), QStringList{deactivated()});
    EXPECT_FALSE(ruleShownActive());
    EXPECT_EQ(Cli_vtr80900::unit().stRegraControlada, QLatin1String(kRule));
    for (frame::RecordSet *set : {details, form->cdsAuxImpostoPadrao}) {
        SCOPED_TRACE(set->objectName().toStdString());
        EXPECT_EQ(rateIn(*set, inState), u"19"_s);
        EXPECT_EQ(rateIn(*set, interstate), u"11"_s);
    }
    EXPECT_EQ(interaction.busyDepth(), 0);
}

// A deleted record leaves the server and the copy; typed in again, it comes back under the
// sequence the server gives it, current again after the level's reload.
TEST_F(DefaultSaveTest, DeleteAndInsertSaveAtOnceAndTheNewRecordIsCurrentByItsSequence)
{
    ASSERT_TRUE(details->locateValue(kSequence, interstate));
    QVariantMap typed;
    for (const frame::Field *field : details->fields())
        typed.insert(field->fieldName(), field->value());
    typed.remove(kSequence);

    EXPECT_TRUE(act([&] { details->remove(); })) << lastMessage().toStdString();
    EXPECT_EQ(storedDefaultRate(interstate), u"none"_s);
    EXPECT_EQ(details->changeCount(), 0);
    EXPECT_EQ(form->cdsAuxImpostoPadrao->recordCount(), 1);
    EXPECT_TRUE(interaction.texts().contains(deactivated()));

    EXPECT_TRUE(act([&] {
        details->append();
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            details->fieldByName(it.key())->setValue(it.value());
        details->post();
    })) << lastMessage().toStdString();
    const QString added = scalar(
                              u"SELECT MAX(NRSEQDADOSFISC) FROM DADOSFISCPADRAO WHERE "
                              "CDREGRAFISC = '0000000001' AND CDIMPOSTO = '01'"_s)
                              .toString();
    EXPECT_NE(added, inState);
    EXPECT_EQ(storedDefaultRate(added), u"12"_s);
    EXPECT_EQ(details->recordCount(), 2);
    EXPECT_EQ(text(*details, u"NRSEQDADOSFISC"), added);
    EXPECT_EQ(details->changeCount(), 0);
    EXPECT_EQ(form->cdsAuxImpostoPadrao->recordCount(), 2);
    EXPECT_EQ(interaction.busyDepth(), 0);
}

// Moving in browse empties the message rows of the record left; a row being inserted keeps
// them. Either way the level's CEST display marker follows the record arrived on.
TEST_F(DefaultSaveTest, ScrollEmptiesTheMessagesOnlyOutsideEditingAndMarksTheRecord)
{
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
        {"browse, to the second", [&] { details->setRecNo(2); }, 0, 2},
        {"browse, to the first", [&] { details->setRecNo(1); }, 0, 1},
        {"inserting", [&] { details->append(); }, 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        oneMessage();
        marker = -1;
        c.move();
        EXPECT_EQ(messages.recordCount(), c.messagesAfter);
        EXPECT_EQ(marker, c.markerAfter);
    }
    details->cancel();
}
