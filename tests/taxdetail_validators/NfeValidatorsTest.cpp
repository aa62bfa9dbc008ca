#include "ValidatorScene.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The NF-e codes checked against the code tables that come with the tax's details.

namespace {

const QString kNoMessage;

struct Case
{
    const char *typed;
    bool mandatory;
    QString message;
    const char *stored;  // the field afterwards
};

// Types each case into `fieldName` of the default level, runs `check` on it, and expects
// its message, the value left and, on a refusal, the field shown.
template <typename Check>
void runCases(ValidatorScene &scene, const char16_t *fieldName, std::span<const Case> cases,
              Check check)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' " + (c.mandatory ? "mandatory" : "optional"));
        scene.restart();
        frame::Field &field = scene.field(Level::Padrao, fieldName);
        field.setAsString(QString::fromUtf8(c.typed));
        const bool passed = scene.passes([&] { check(c.mandatory, field); });
        EXPECT_EQ(passed, c.message.isEmpty());
        EXPECT_EQ(scene.shown(), c.message);
        EXPECT_EQ(scene.grid(Level::Padrao).selectedField(),
                  passed ? u"CDMENSAGEM"_s : QString::fromUtf16(fieldName));
        EXPECT_EQ(field.asString(), QString::fromUtf8(c.stored));
    }
}

}  // namespace

// Looked up as typed: exact, and not fitted to a width.
TEST(NfeValidatorsTest, IpiLegalFrameworkAsTyped)
{
    ValidatorScene scene;
    const QString unknown = u"Enquadramento legal do IPI não cadastrado."_s;
    const Case cases[] = {
        {"999", true, kNoMessage, "999"},
        {"001", false, kNoMessage, "001"},
        {"1", true, unknown, "1"},
        {"998", false, unknown, "998"},
        {"", true, u"Enquadramento legal do IPI deve ser informado."_s, ""},
        {"", false, kNoMessage, ""},
    };
    runCases(scene, u"CDENQLEGALIPI", cases, [&](bool mandatory, frame::Field &field) {
        scene.validators().Vd_EnqLegalIPI(mandatory, field);
    });
}

// The table holds bare digits: a CEST typed with or without its points is found, and the
// field keeps what was typed.
TEST(NfeValidatorsTest, CestIsFoundWithOrWithoutItsPoints)
{
    ValidatorScene scene;
    const QString unknown =
        u"Código especificador da substituição tributária (CEST) não cadastrado."_s;
    const Case cases[] = {
        {"01.001.00", true, kNoMessage, "01.001.00"},
        {"0100100", true, kNoMessage, "0100100"},
        {"28-038/00", false, kNoMessage, "28-038/00"},
        {"01.001.01", true, unknown, "01.001.01"},
        {"", true, u"Código especificador da substituição tributária (CEST) deve ser informado."_s,
         ""},
        {"", false, kNoMessage, ""},
    };
    runCases(scene, u"CDCEST", cases, [&](bool mandatory, frame::Field &field) {
        scene.validators().Vd_CodEspSubTrib(mandatory, field);
    });
}

// With no origin state the code alone is looked for; with one, the code of that state.
TEST(NfeValidatorsTest, BenefitCodeOfTheOriginState)
{
    ValidatorScene scene;
    const QString unknown = u"Código de benefício fiscal não cadastrado."_s;
    const QString unknownInState =
        u"Código de benefício fiscal não cadastrado para o estado de origem informado."_s;
    const struct
    {
        const char *state;
        Case c;
    } cases[] = {
        {"", {"SP010001", true, kNoMessage, "SP010001"}},
        {"", {"RJ80-2000", true, kNoMessage, "RJ80-2000"}},
        {"SP", {"SP010001", true, kNoMessage, "SP010001"}},
        {"RJ", {"SP010001", true, unknownInState, "SP010001"}},
        {"", {"MG000001", false, unknown, "MG000001"}},
        {"SP", {"MG000001", false, unknownInState, "MG000001"}},
        {"SP", {"", true, u"Código de benefício fiscal deve ser informado."_s, ""}},
        {"SP", {"", false, kNoMessage, ""}},
    };
    for (const auto &[state, c] : cases) {
        SCOPED_TRACE(state);
        runCases(scene, u"CDBENEFFISCAL", std::span(&c, 1),
                 [&, state = state](bool mandatory, frame::Field &field) {
                     frame::Field &origin = scene.field(Level::Padrao, u"SGESTAORIG");
                     origin.setAsString(QString::fromLatin1(state));
                     scene.validators().Vd_CodBenefFiscal(mandatory, origin, field);
                 });
    }
}

// Never mandatory; fitted to the field's width and written back before the lookup.
TEST(NfeValidatorsTest, TaxClassificationIsFittedAndLookedUp)
{
    ValidatorScene scene;
    const QString unknown = u"Código da Classificação Tributária não cadastrado."_s;
    const Case cases[] = {
        {"", true, kNoMessage, ""},
        {"1", true, kNoMessage, "000001"},
        {"200032", true, kNoMessage, "200032"},
        {"32", true, unknown, "000032"},
        {"999999", true, unknown, "999999"},
    };
    runCases(scene, u"CDCLASSTRIB", cases,
             [&](bool, frame::Field &field) { scene.validators().Vd_CodClassTrib(field); });
}
