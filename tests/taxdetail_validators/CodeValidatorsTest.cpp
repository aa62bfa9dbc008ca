#include "ValidatorScene.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The codes of the tax itself, checked against the in-memory tables of the screen.

namespace {

const QString kNoMessage;

// What a check left behind: its message ("" when it passed) and the column its level's
// grid shows; a grid that shows a refused field has the focus.
void expectOutcome(ValidatorScene &scene, bool passed, const QString &message,
                   const frame::DbGrid &grid, const QString &focus)
{
    EXPECT_EQ(passed, message.isEmpty());
    EXPECT_EQ(scene.shown(), message);
    EXPECT_EQ(grid.selectedField(), passed ? u"CDMENSAGEM"_s : focus);
    EXPECT_EQ(grid.hasFocus(), !passed);
}

}  // namespace

TEST(CodeValidatorsTest, FiscalCodeIsOneTwoOrThree)
{
    ValidatorScene scene;
    const struct
    {
        const char *typed;
        bool mandatory;
        QString message;
    } cases[] = {
        {"1", true, kNoMessage},
        {"2", true, kNoMessage},
        {"3", false, kNoMessage},
        // The field holds one character: "01" or " 1" cannot reach the check.
        {"0", false, u"Código Fiscal não cadastrado."_s},
        {"4", true, u"Código Fiscal não cadastrado."_s},
        {"a", true, u"Código Fiscal não cadastrado."_s},
        {" ", true, u"Código Fiscal deve ser informado."_s},
        {"", false, kNoMessage},
        {"", true, u"Código Fiscal deve ser informado."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' " + (c.mandatory ? "mandatory" : "optional"));
        scene.restart();
        frame::Field &field = scene.field(Level::Padrao, u"CDFISCAL");
        field.setAsString(QString::fromLatin1(c.typed));
        const bool passed =
            scene.passes([&] { scene.validators().vd_CodFiscal(c.mandatory, field); });
        expectOutcome(scene, passed, c.message, scene.grid(Level::Padrao), u"CDFISCAL"_s);
        EXPECT_EQ(field.asString(), QString::fromLatin1(c.typed));
    }
}

// The CST is fitted to the width of the tax's NF-e code (three characters for 11 to 13)
// and looked up ignoring case under that code, or under the tax's own code when it has
// none; its description goes into the level's record.
TEST(CodeValidatorsTest, CstIsFittedLookedUpAndDescribed)
{
    ValidatorScene scene;
    const struct
    {
        Level level;
        const char *tax, *nfe, *required;
        const char *typed;
        bool mandatory;
        QString message;
        const char *stored;
        QString description;  // of the level's record afterwards
    } cases[] = {
        {Level::Padrao, "01", "01", "S", "", true, u"CST deve ser informado."_s, "", u"antiga"_s},
        {Level::Padrao, "01", "01", "S", "", false, kNoMessage, "", u"antiga"_s},
        {Level::NCM, "01", "01", "N", "", true, kNoMessage, "", u"antiga"_s},
        {Level::NCM, "01", "01", "S", "0", true, kNoMessage, "00", u"Tributada integralmente"_s},
        {Level::Produto, "01", "01", "S", "t1", false, kNoMessage, "t1", u"Código com letra"_s},
        {Level::Padrao, "02", "12", "S", "1", true, kNoMessage, "001",
         u"Tributada com permissão de crédito"_s},
        {Level::Padrao, "02", "12", "S", "10", true, u"CST não cadastrado para o imposto."_s, "010",
         u"antiga"_s},
        {Level::NCM, "02", "11", "S", "1", true, u"CST não cadastrado para o imposto."_s, "001",
         u"antiga"_s},
        {Level::NCM, "02", "14", "S", "1", true, u"CST não cadastrado para o imposto."_s, "01",
         u"antiga"_s},
        {Level::Produto, "07", "", "S", "40", true, kNoMessage, "40", u"Isenta"_s},
        {Level::Produto, "07", "", "S", "00", true, u"CST não cadastrado para o imposto."_s, "00",
         u"antiga"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nfe) + "/" + c.typed);
        scene.setTax(QString::fromLatin1(c.tax), QString::fromLatin1(c.nfe),
                     QString::fromLatin1(c.required));
        scene.restart();
        frame::Field &field = scene.field(c.level, u"CDSITUTRIB");
        field.setAsString(QString::fromLatin1(c.typed));
        scene.field(c.level, u"DSSITUTRIB").setAsString(u"antiga"_s);
        const bool passed =
            scene.passes([&] { scene.validators().vd_CST(c.mandatory, field, c.level); });
        expectOutcome(scene, passed, c.message, scene.grid(c.level), u"CDSITUTRIB"_s);
        EXPECT_EQ(field.asString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(scene.field(c.level, u"DSSITUTRIB").asString(), c.description);
    }
}

// Only for a tax that uses a value range; each refusal shows the bound it names, the
// order of the bounds none.
TEST(CodeValidatorsTest, ValueRangeNeedsBothBoundsInOrder)
{
    ValidatorScene scene;
    const QVariant none;
    const struct
    {
        const char *rangeUsed;
        QVariant start, end;
        QString message;
        QString focus;
    } cases[] = {
        {"N", none, none, kNoMessage, u"CDMENSAGEM"_s},
        {"N", 10.0, 5.0, kNoMessage, u"CDMENSAGEM"_s},
        {"S", none, none, u"Vr. Faixa Inicial deve ser informado."_s, u"VRINIFAIXA"_s},
        {"S", none, 10.0, u"Vr. Faixa Inicial deve ser informado."_s, u"VRINIFAIXA"_s},
        {"S", 5.0, none, u"Vr. Faixa Final deve ser informado."_s, u"VRFIMFAIXA"_s},
        {"S", 10.0, 5.0, u"Vr. Faixa Inicial deve ser menor ou igual ao Vr. Faixa Final."_s,
         u"CDMENSAGEM"_s},
        {"S", 5.0, 5.0, kNoMessage, u"CDMENSAGEM"_s},
        {"S", 0.0, 0.0, kNoMessage, u"CDMENSAGEM"_s},
        {"S", -1.0, 0.0, kNoMessage, u"CDMENSAGEM"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rangeUsed) + " " + c.start.toString().toStdString() + ".." +
                     c.end.toString().toStdString());
        scene.setTax(u"01"_s, u"01"_s, u"S"_s, QString::fromLatin1(c.rangeUsed));
        scene.restart();
        frame::Field &start = scene.field(Level::NCM, u"VRINIFAIXA");
        frame::Field &end = scene.field(Level::NCM, u"VRFIMFAIXA");
        start.setValue(c.start);
        end.setValue(c.end);
        const bool passed = scene.passes([&] { scene.validators().vd_faixa_valores(start, end); });
        EXPECT_EQ(passed, c.message.isEmpty());
        EXPECT_EQ(scene.shown(), c.message);
        EXPECT_EQ(scene.grid(Level::NCM).selectedField(), c.focus);
    }
}

// Fitted to three characters and looked up ignoring case, on a tax detail record or a
// CFOP record alike; the refused field is shown in the grid of its own record.
TEST(CodeValidatorsTest, CfopIsFittedAndLookedUpIgnoringCase)
{
    ValidatorScene scene;
    const struct
    {
        bool cfopLevel;
        const char *typed;
        bool mandatory;
        QString message;
        const char *stored;
    } cases[] = {
        {false, "102", true, kNoMessage, "102"},
        {true, "403", true, kNoMessage, "403"},
        {false, "x10", false, kNoMessage, "x10"},
        {true, "12", true, u"CFOP não cadastrado."_s, "012"},
        {false, "5102", true, u"CFOP não cadastrado."_s, "5102"},
        {true, "", true, u"CFOP deve ser informado"_s, ""},
        {false, "", false, kNoMessage, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.cfopLevel ? " CFOP" : " tax detail"));
        scene.restart();
        frame::RecordSet &record = c.cfopLevel ? scene.cfopRecord() : scene.level(Level::Produto);
        frame::Field &field = *record.fieldByName(u"CDFISCOPER");
        field.setAsString(QString::fromLatin1(c.typed));
        const bool passed = scene.passes([&] { scene.validators().vd_CFOP(c.mandatory, field); });
        expectOutcome(scene, passed, c.message,
                      c.cfopLevel ? scene.cfopGrid() : scene.grid(Level::Produto), u"CDFISCOPER"_s);
        EXPECT_EQ(field.asString(), QString::fromLatin1(c.stored));
    }
    // While the list of CFOPs is not loaded, every CFOP is unknown.
    scene.cdsCadastroCFOP.close();
    scene.restart();
    frame::Field &field = scene.field(Level::Padrao, u"CDFISCOPER");
    field.setAsString(u"102"_s);
    EXPECT_FALSE(scene.passes([&] { scene.validators().vd_CFOP(true, field); }));
    EXPECT_EQ(scene.shown(), u"CFOP não cadastrado."_s);
}
