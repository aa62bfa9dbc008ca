/*
 * Maps a field name to the fixed texts offered for it. Each list is a constant array, kPickLists
 * ties field names to those arrays, and pickListOf searches it and builds a new QStringList from
 * the match. Offering a list for another field takes only a row in kPickLists.
 */
#include "taxdetail/FiscalPickLists.h"

#include <span>

namespace taxdetail {

namespace {

struct PickList
{
    const char16_t *field;
    // A view of one of the constant arrays below; its length comes from the array, so adding an
    // entry needs no count to be changed.
    std::span<const char16_t *const> entries;
};

constexpr const char16_t *kCodFiscal[] = {
    u"1 - Operações com Crédito do Imposto",
    u"2 - Oper. s/ Créd. Imp. - Isentas ou não Trib.",
    u"3 - Oper. s/ Créd do Imposto - Outras",
};
constexpr const char16_t *kTratamento[] = {
    u"Acresce ao Total NF",
    u"Acresce ao Valor Produto",
    u"Destaca Valor",
};
constexpr const char16_t *kBcIcms[] = {
    u"0 - Margem Valor Agregado (%)",
    u"1 - Pauta (Valor)",
    u"2 - Preço Tabelado Máx. (Valor)",
    u"3 - Valor da Operação",
};
constexpr const char16_t *kBcIcmsSt[] = {
    u"0 - Preço Tabelado ou máximo sugerido",
    u"1 - Lista Negativa (Valor)",
    u"2 - Lista Positiva (Valor)",
    u"3 - Lista Neutra (Valor)",
    u"4 - Margem Valor Agregado (%)",
    u"5 - Pauta (Valor)",
    u"6 - Valor da Operação",
};
// The numbers have gaps: there is no 2 and nothing from 13 to 15. ExemptionReasonKeys accepts the
// same set from the keyboard, so a reason added here needs its digits accepted there too.
constexpr const char16_t *kDesoneracao[] = {
    u"1 - Táxi",
    u"3 - Produtor Agropecuário / Uso na Agropecuária",
    u"4 - Frotista / Locadora",
    u"5 - Diplomático / Consular",
    u"6 - Utilitários e Motocicletas da Amazônia Ocidental e Áreas do Livre Comércio",
    u"7 - SUFRAMA",
    u"8 - Venda a Órgãos Públicos",
    u"9 - Outros",
    u"10 - Deficiente Condutor",
    u"11 - Deficiente Não Condutor",
    u"12 - Órgão de Fomento e Desenvolvimento Agropecuário",
    u"16 - Olimpíadas Rio 2016",
};
constexpr const char16_t *kInterestadual[] = {u"Estadual", u"Interestadual", u"Todas"};
constexpr const char16_t *kInternacional[] = {u"Nacional", u"Internacional", u"Todas"};
constexpr const char16_t *kTipoEscopo[] = {u"Específico", u"Todos"};
constexpr const char16_t *kPmc[] = {
    u"1 - Vlr. Unit. menor que PMC",
    u"2 - Vlr. Unit. maior que PMC",
    u"3 - Em Ambos",
    u"4 - Não Considera",
};

// Fields may share an array, as IDCSTINTEREST and IDCFOPINTEREST do, so editing its texts changes
// the list of each field that names it.
constexpr PickList kPickLists[] = {
    {u"CDFISCAL", kCodFiscal},
    {u"IDTRATIMPST", kTratamento},
    {u"IDMODBCNFE", kBcIcms},
    {u"IDMODBCSTNFE", kBcIcmsSt},
    {u"IDMOTIDESSTNFE", kDesoneracao},
    {u"IDCSTINTEREST", kInterestadual},
    {u"IDCFOPINTEREST", kInterestadual},
    {u"IDCSTINTERNA", kInternacional},
    {u"IDTIPODESTFISC", kTipoEscopo},
    {u"IDTIPOORIGFISC", kTipoEscopo},
    {u"IDCONSMVAPMC", kPmc},
    {u"IDCONSCOMPBCPMC", kPmc},
};

}  // namespace

QStringList pickListOf(QStringView fieldName)
{
    // Case is ignored, so "cdfiscal" finds the CDFISCAL list.
    for (const PickList &list : kPickLists) {
        if (fieldName.compare(QStringView(list.field), Qt::CaseInsensitive) != 0)
            continue;
        QStringList entries;
        for (const char16_t *entry : list.entries)
            entries << QString::fromUtf16(entry);
        return entries;
    }
    return {};
}

}  // namespace taxdetail
