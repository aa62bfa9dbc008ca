/*
 * Checks the tables that turn a field's stored codes into screen texts and entered texts back into
 * codes. Small helpers look the field up by name and call codeText() or codeOfText() with one
 * shared message catalogue, while the cases are mostly rows of literals walked by a loop. The
 * tests cover the round trip of the known codes, stored values outside the tables, typed entries,
 * pick lists and finally a catalogue with other wording.
 */
#include "frame/core/Messages.h"
#include "taxdetail/CodeTables.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using taxdetail::codedField;
using taxdetail::codeOfText;
using taxdetail::codeText;

namespace {

const frame::Messages &catalogue()
{
    // Loaded from the Qt resource on the first call and then shared by the tests, which only read
    // it.
    static const frame::Messages messages(u":/messages/VTR80900.msg"_s);
    return messages;
}

const taxdetail::CodedField &table(const char16_t *field)
{
    const taxdetail::CodedField *coded = codedField(field);
    EXPECT_TRUE(coded) << QString::fromUtf16(field).toStdString();
    return *coded;
}

QString shown(const char16_t *field, const char *stored)
{
    return codeText(table(field), QString::fromUtf8(stored), catalogue());
}

// What an entry stores: the code, or "=" when the stored value stays as it was.
QString stored(const char16_t *field, const char *entered)
{
    const std::optional<QString> code =
        codeOfText(table(field), QString::fromUtf8(entered), catalogue());
    // Keeps "no change" apart from an empty code: an empty entry gives "" for CDFISCAL, which
    // stores it, but "=" for IDCSTINTEREST, which refuses it.
    return code ? *code : u"="_s;
}

// One row of kCodes. Field names are UTF-16, as codedField() takes them; the text is UTF-8 and has
// to be converted before it is compared.
struct Code
{
    const char16_t *field;
    const char *code;
    const char *text;
};

// Every code of every table, with the text the screen's catalogue gives it.
const Code kCodes[] = {
    {u"CDFISCAL", "1", "1 - Operações com Crédito do Imposto"},
    {u"CDFISCAL", "2", "2 - Oper. s/ Créd. Imp. - Isentas ou não Trib."},
    {u"CDFISCAL", "3", "3 - Oper. s/ Créd do Imposto - Outras"},
    {u"IDTRATIMPST", "0", "Acresce ao Total NF"},
    {u"IDTRATIMPST", "1", "Acresce ao Valor Produto"},
    {u"IDTRATIMPST", "2", "Destaca Valor"},
    {u"IDMODBCNFE", "0", "0 - Margem Valor Agregado (%)"},
    {u"IDMODBCNFE", "1", "1 - Pauta (Valor)"},
    {u"IDMODBCNFE", "2", "2 - Preço Tabelado Máx. (Valor)"},
    {u"IDMODBCNFE", "3", "3 - Valor da Operação"},
    {u"IDMODBCSTNFE", "0", "0 - Preço Tabelado ou máximo sugerido"},
    {u"IDMODBCSTNFE", "1", "1 - Lista Negativa (Valor)"},
    {u"IDMODBCSTNFE", "2", "2 - Lista Positiva (Valor)"},
    {u"IDMODBCSTNFE", "3", "3 - Lista Neutra (Valor)"},
    {u"IDMODBCSTNFE", "4", "4 - Margem Valor Agregado (%)"},
    {u"IDMODBCSTNFE", "5", "5 - Pauta (Valor)"},
    {u"IDMODBCSTNFE", "6", "6 - Valor da Operação"},
    {u"IDMOTIDESSTNFE", "1", "1 - Táxi"},
    {u"IDMOTIDESSTNFE", "3", "3 - Produtor Agropecuário"},
    {u"IDMOTIDESSTNFE", "4", "4 - Frotista / Locadora"},
    {u"IDMOTIDESSTNFE", "5", "5 - Diplomático / Consular"},
    {u"IDMOTIDESSTNFE", "6",
     "6 - Utilitários e Motocicletas da Amazônia Ocidental e Áreas do Livre Comércio"},
    {u"IDMOTIDESSTNFE", "7", "7 - SUFRAMA"},
    {u"IDMOTIDESSTNFE", "8", "8 - Venda a Órgãos Públicos"},
    {u"IDMOTIDESSTNFE", "9", "9 - Outros"},
    {u"IDMOTIDESSTNFE", "10", "10 - Deficiente Condutor"},
    {u"IDMOTIDESSTNFE", "11", "11 - Deficiente Não Condutor"},
    {u"IDMOTIDESSTNFE", "12", "12 - Órgão de Fomento e Desenvolvimento Agropecuário"},
    {u"IDMOTIDESSTNFE", "16", "16 - Olimpíadas Rio 2016"},
    {u"IDCSTINTEREST", "E", "Estadual"},
    {u"IDCSTINTEREST", "I", "Interestadual"},
    {u"IDCSTINTEREST", "T", "Todas"},
    {u"IDCFOPINTEREST", "E", "Estadual"},
    {u"IDCFOPINTEREST", "I", "Interestadual"},
    {u"IDCFOPINTEREST", "T", "Todas"},
    {u"IDCSTINTERNA", "N", "Nacional"},
    {u"IDCSTINTERNA", "I", "Internacional"},
    {u"IDCSTINTERNA", "T", "Todas"},
    {u"IDTIPODESTFISC", "E", "Específico"},
    {u"IDTIPODESTFISC", "T", "Todos"},
    {u"IDTIPOORIGFISC", "E", "Específico"},
    {u"IDTIPOORIGFISC", "T", "Todos"},
    {u"IDCONSMVAPMC", "1", "Vlr. Unit. menor que PMC"},
    {u"IDCONSMVAPMC", "2", "Vlr. Unit. maior que PMC"},
    {u"IDCONSMVAPMC", "3", "Em Ambos"},
    {u"IDCONSMVAPMC", "4", "Nao Considera"},
    {u"IDCONSCOMPBCPMC", "1", "Vlr. Unit. menor que PMC"},
    {u"IDCONSCOMPBCPMC", "4", "Nao Considera"},
};

// Asks the table for its input rule, so the round trip need not name the fields that differ.
bool takesFirstCharacter(const char16_t *field)
{
    return table(field).input == taxdetail::InputRule::FirstCharacter;
}

}  // namespace

TEST(CodeTablesTest, EveryCodeShowsItsCatalogueTextAndTheTextStoresTheCodeBack)
{
    for (const Code &c : kCodes) {
        // The rows share the same assertions, so the trace is what names the failing field and
        // code.
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString() + " " + c.code);
        // For example, IDCSTINTEREST "E" shows "Estadual", and both "Estadual" and "E" store "E".
        // IDCONSMVAPMC "3" shows "Em Ambos", whose first character is no code, so that text gives
        // "=" while "3" still stores "3".
        EXPECT_EQ(shown(c.field, c.code), QString::fromUtf8(c.text));
        // The PMC comparisons take only a leading code, which their texts lack.
        EXPECT_EQ(stored(c.field, c.text),
                  takesFirstCharacter(c.field) ? u"="_s : QString::fromLatin1(c.code));
        EXPECT_EQ(stored(c.field, c.code), QString::fromLatin1(c.code));
    }
    // Twelve is the number of different fields in kCodes, so a table added without rows there
    // fails here. A code added to an existing table does not change this count.
    EXPECT_EQ(taxdetail::codedFields().size(), 12u);
}

TEST(CodeTablesTest, StoredValuesOutsideTheTable)
{
    // An unknown code shows an empty text in these fields, except in CDFISCAL, which shows the
    // stored value itself: "X" in IDTIPODESTFISC gives nothing, "9" in CDFISCAL gives "9".
    const struct
    {
        const char16_t *field;
        const char *stored;
        const char *text;
    } cases[] = {
        {u"IDMOTIDESSTNFE", "2", ""},  // no such reason
        {u"IDMOTIDESSTNFE", "15", ""},
        {u"IDCSTINTEREST", "t", ""},  // codes are matched
                                      // case-sensitively
        {u"IDTIPODESTFISC", "X", ""},
        {u"IDTRATIMPST", "", ""},
        {u"IDCONSMVAPMC", "5", ""},
        {u"CDFISCAL", "9", "9"},  // kept raw
        {u"CDFISCAL", "a", "a"},
        {u"CDFISCAL", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(c.field, c.stored), QString::fromUtf8(c.text))
            << QString::fromUtf16(c.field).toStdString() << " '" << c.stored << "'";
}

TEST(CodeTablesTest, EnteredTexts)
{
    // Under the standard rule case matters for texts but not for codes: "e" stores "E", while
    // "específico" is neither the exact text nor a code and changes nothing. Blanks are not
    // trimmed, so " T" is refused, and part of a text is not enough, as "3 - Valor" shows.
    const struct
    {
        const char16_t *field;
        const char *entered;
        const char *stored;  // "=": left as it was
    } cases[] = {
        // Standard: the text exactly, or the code in any case.
        {u"IDTIPODESTFISC", "e", "E"},
        {u"IDTIPODESTFISC", "Específico", "E"},
        {u"IDTIPODESTFISC", "específico", "="},
        {u"IDCSTINTEREST", "t", "T"},
        {u"IDCSTINTEREST", "Todas", "T"},
        {u"IDCSTINTEREST", "todas", "="},
        {u"IDCSTINTEREST", " T", "="},
        {u"IDCSTINTEREST", "", "="},
        {u"IDMODBCNFE", "3 - Valor", "="},
        // T5: two-digit codes, the missing ones, the pick-list wording of reason 3.
        {u"IDMOTIDESSTNFE", "16", "16"},
        {u"IDMOTIDESSTNFE", "10", "10"},
        {u"IDMOTIDESSTNFE", "1", "1"},
        {u"IDMOTIDESSTNFE", "2", "="},
        {u"IDMOTIDESSTNFE", "13", "="},
        {u"IDMOTIDESSTNFE", "3 - Produtor Agropecuário / Uso na Agropecuária", "3"},
        {u"IDMOTIDESSTNFE", "3 - Produtor Agropecuário", "3"},
        {u"IDMOTIDESSTNFE", "3 - Produtor", "="},
        // T9: the first character when it is a code.
        {u"IDCONSMVAPMC", "4 - Não Considera", "4"},
        {u"IDCONSMVAPMC", "3xyz", "3"},
        {u"IDCONSMVAPMC", "2", "2"},
        {u"IDCONSMVAPMC", "Em Ambos", "="},
        {u"IDCONSMVAPMC", "5", "="},
        {u"IDCONSMVAPMC", "", "="},
        {u"IDCONSCOMPBCPMC", "1 - Vlr. Unit. menor que PMC", "1"},
        // CDFISCAL: the text as typed (the field keeps its first character), or the code.
        {u"CDFISCAL", "1 - Operações com Crédito do Imposto", "1"},
        {u"CDFISCAL", "2 qualquer coisa", "2 qualquer coisa"},
        {u"CDFISCAL", "9 - outra", "9 - outra"},
        {u"CDFISCAL", "", ""},
    };
    // IDMOTIDESSTNFE compares the whole entry, which keeps "1" apart from "10" and refuses "3 -
    // Produtor". The first-character rule reads "3xyz" as "3" and refuses "5", which is no code.
    // CDFISCAL gives "1" for its exact text but passes "9 - outra" through whole, so what its rows
    // expect may be longer than a code.
    for (const auto &c : cases)
        EXPECT_EQ(stored(c.field, c.entered), QString::fromUtf8(c.stored))
            << QString::fromUtf16(c.field).toStdString() << " '" << c.entered << "'";
}

TEST(CodeTablesTest, PickListsOfferTheTextsOrTheirOwnWording)
{
    const struct
    {
        const char16_t *field;
        QStringList entries;
    } cases[] = {
        {u"IDTIPOORIGFISC", {u"Específico"_s, u"Todos"_s}},
        {u"IDCFOPINTEREST", {u"Estadual"_s, u"Interestadual"_s, u"Todas"_s}},
        {u"IDCSTINTERNA", {u"Nacional"_s, u"Internacional"_s, u"Todas"_s}},
        {u"IDCONSMVAPMC",
         {u"1 - Vlr. Unit. menor que PMC"_s, u"2 - Vlr. Unit. maior que PMC"_s, u"3 - Em Ambos"_s,
          u"4 - Não Considera"_s}},
    };
    // Whole lists are compared, so the order counts too. The IDCONSMVAPMC entries carry a leading
    // code that the shown texts lack ("3 - Em Ambos" against "Em Ambos"); without it the
    // first-character rule would refuse what the user picks.
    for (const auto &c : cases)
        EXPECT_EQ(taxdetail::pickListOf(c.field, catalogue()), c.entries);
    const QStringList reasons = taxdetail::pickListOf(u"IDMOTIDESSTNFE", catalogue());
    // One entry for each IDMOTIDESSTNFE row in kCodes. It is an ASSERT because at(1) and last()
    // below need the entries to exist.
    ASSERT_EQ(reasons.size(), 12);
    // There is no reason 2, so index 1 holds reason 3. Its wording here is longer than the text
    // shown for the stored code, and codeOfText() has to accept both.
    EXPECT_EQ(reasons.at(1), u"3 - Produtor Agropecuário / Uso na Agropecuária"_s);
    EXPECT_EQ(reasons.last(), u"16 - Olimpíadas Rio 2016"_s);
    // A field without a code table gives an empty list, not an error.
    EXPECT_TRUE(taxdetail::pickListOf(u"CDCEST", catalogue()).isEmpty());
    // Every entry of every list stores a code of its field.
    for (const taxdetail::CodedField &coded : taxdetail::codedFields()) {
        // Ties the lists to the entry rules: rewording a list entry without teaching codeOfText()
        // the new wording fails here. The code found must also show a text again.
        for (const QString &entry : taxdetail::pickList(coded, catalogue())) {
            const auto code = codeOfText(coded, entry, catalogue());
            // Must stop the test on failure, since the next line dereferences the code.
            ASSERT_TRUE(code) << entry.toStdString();
            EXPECT_FALSE(codeText(coded, *code, catalogue()).isEmpty()) << entry.toStdString();
        }
    }
}

TEST(CodeTablesTest, TextsAreTheCataloguesOfTheMoment)
{
    // A second catalogue that gives both keys of IDTIPODESTFISC another wording, one "key|text"
    // pair a line. The keys have no accents, unlike the usual text "Específico".
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("Especifico|Só este\nTodos|Qualquer um\n");
    // Closing flushes the text to disk before Messages opens the file by name. The file itself
    // stays until the QTemporaryFile is destroyed at the end of the test.
    file.close();
    const frame::Messages other(file.fileName());
    // The same table serves both catalogues, so its wording has to come from the catalogue passed
    // with each call.
    const taxdetail::CodedField &tipo = table(u"IDTIPODESTFISC");
    EXPECT_EQ(codeText(tipo, u"E"_s, other), u"Só este"_s);
    EXPECT_EQ(codeOfText(tipo, u"Qualquer um"_s, other), std::optional(u"T"_s));
    // This text stores "E" under the usual catalogue, as EnteredTexts checks. Here it must be
    // refused, which would fail if texts from an earlier call were kept.
    EXPECT_EQ(codeOfText(tipo, u"Específico"_s, other), std::nullopt);
}
