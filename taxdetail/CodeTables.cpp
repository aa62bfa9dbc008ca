/*
 * Translates between the codes stored in fiscal fields and the texts users see and type.
 * kCodedFields ties each field name to a table of rows and to its display and input rules; callers
 * find the entry with codedField() and pass it to codeText(), codeOfText() or pickList(). The
 * tables are constant and hold only catalogue keys, so texts are looked up at each call and
 * nothing is cached.
 */
#include "taxdetail/CodeTables.h"

#include "frame/core/Messages.h"

namespace taxdetail {

namespace {

constexpr CodeRow kCodigoFiscal[] = {
    {u"1", u"CodFisc1"},
    {u"2", u"CodFisc2"},
    {u"3", u"CodFisc3"},
};
constexpr CodeRow kTratamento[] = {
    {u"0", u"AcresceTotalNF"},
    {u"1", u"AcresceValorProduto"},
    {u"2", u"DestacaValor"},
};
constexpr CodeRow kBaseIcms[] = {
    {u"0", u"Margem_Valor"},
    {u"1", u"Pauta"},
    {u"2", u"Preco"},
    {u"3", u"Valor"},
};
constexpr CodeRow kBaseIcmsSt[] = {
    {u"0", u"Preco_tabelado"},
    {u"1", u"Negativa"},
    {u"2", u"Positiva"},
    {u"3", u"Neutra"},
    {u"4", u"Margem_Valor_Agrega"},
    {u"5", u"Pauta_Valor"},
    {u"6", u"Valor_Operacao"},
};
// The NF-e layout has no reasons 2, 13, 14 and 15.
constexpr CodeRow kDesoneracao[] = {
    {u"1", u"Taxi"},
    {u"3", u"Agropecuario", u"3 - Produtor Agropecuário / Uso na Agropecuária"},
    {u"4", u"Frotista"},
    {u"5", u"Diplomatico"},
    {u"6", u"Utilitarios"},
    {u"7", u"SUFRAMA"},
    {u"8", u"Venda"},
    {u"9", u"Outros"},
    {u"10", u"Deficiente_Condutor"},
    {u"11", u"Deficiente_N_Condutor"},
    {u"12", u"Orgao_Fomento"},
    {u"16", u"OlimpiadasRio2016"},
};
// "I" stands for Interestadual here but for Internacional in the next table, so a code has meaning
// only through its field's own table.
constexpr CodeRow kEscopoEstadual[] = {
    {u"E", u"Estadual"},
    {u"I", u"Interestadual"},
    {u"T", u"Todas"},
};
constexpr CodeRow kEscopoNacional[] = {
    {u"N", u"Nacional"},
    {u"I", u"Internacional"},
    {u"T", u"Todas"},
};
constexpr CodeRow kTipoEscopo[] = {
    {u"E", u"Especifico"},
    {u"T", u"Todos"},
};
// The list leads with the code, as the input takes only the first character.
constexpr CodeRow kComparacaoPmc[] = {
    {u"1", u"Vl_Unit_Men_Pmc", u"1 - Vlr. Unit. menor que PMC"},
    {u"2", u"Vl_Unit_Mai_Pmc", u"2 - Vlr. Unit. maior que PMC"},
    {u"3", u"Em_Ambos", u"3 - Em Ambos"},
    {u"4", u"Nao_Considera", u"4 - Não Considera"},
};

// Fields may share a table, as IDCSTINTEREST and IDCFOPINTEREST do. An entry that names no rules
// gets the Standard ones.
constexpr CodedField kCodedFields[] = {
    {u"CDFISCAL", kCodigoFiscal, DisplayRule::KeepRaw, InputRule::RawThenMatch},
    {u"IDTRATIMPST", kTratamento},
    {u"IDMODBCNFE", kBaseIcms},
    {u"IDMODBCSTNFE", kBaseIcmsSt},
    {u"IDMOTIDESSTNFE", kDesoneracao},
    {u"IDCSTINTEREST", kEscopoEstadual},
    {u"IDCSTINTERNA", kEscopoNacional},
    {u"IDCFOPINTEREST", kEscopoEstadual},
    {u"IDTIPODESTFISC", kTipoEscopo},
    {u"IDTIPOORIGFISC", kTipoEscopo},
    {u"IDCONSMVAPMC", kComparacaoPmc, DisplayRule::Standard, InputRule::FirstCharacter},
    {u"IDCONSCOMPBCPMC", kComparacaoPmc, DisplayRule::Standard, InputRule::FirstCharacter},
};

QString textOf(const CodeRow &row, const frame::Messages &catalogue)
{
    return catalogue.Msg(QString::fromUtf16(row.key));
}

// Compares the whole code and its letter case: a stored "e" finds no row where the table has "E".
const CodeRow *rowOfCode(const CodedField &coded, QStringView code)
{
    for (const CodeRow &row : coded.rows) {
        if (code == QStringView(row.code))
            return &row;
    }
    return nullptr;
}

// The standard match: the row's text or pick-list entry exactly, or its code in upper case.
const CodeRow *rowOfText(const CodedField &coded, const QString &entered,
                         const frame::Messages &catalogue)
{
    // Only the code comparison ignores case, and it relies on the tables holding upper-case codes:
    // "i" finds "I", while a catalogue text or pick-list entry must be typed exactly. The first
    // row that matches wins.
    const QString upper = entered.toUpper();
    for (const CodeRow &row : coded.rows) {
        if (entered == textOf(row, catalogue) || upper == QStringView(row.code) ||
            (row.pickEntry && entered == QStringView(row.pickEntry)))
            return &row;
    }
    return nullptr;
}

}  // namespace

std::span<const CodedField> codedFields()
{
    // The span views a constant array of static lifetime, so callers may keep it and pointers into
    // it.
    return kCodedFields;
}

const CodedField *codedField(QStringView fieldName)
{
    for (const CodedField &coded : kCodedFields) {
        if (fieldName.compare(QStringView(coded.field), Qt::CaseInsensitive) == 0)
            return &coded;
    }
    return nullptr;
}

QString codeText(const CodedField &coded, const QString &stored, const frame::Messages &catalogue)
{
    if (const CodeRow *row = rowOfCode(coded, stored))
        return textOf(*row, catalogue);
    // A stored "9" in CDFISCAL shows as "9", so the user can see the odd value; in IDTRATIMPST it
    // shows as empty.
    return coded.display == DisplayRule::KeepRaw ? stored : QString();
}

std::optional<QString> codeOfText(const CodedField &coded, const QString &entered,
                                  const frame::Messages &catalogue)
{
    switch (coded.input) {
        case InputRule::Standard:
            // For IDMODBCNFE, "2" or the catalogue text of Preco gives "2"; "7" matches nothing
            // and the stored value stays.
            if (const CodeRow *row = rowOfText(coded, entered, catalogue))
                return QString::fromUtf16(row->code);
            return std::nullopt;
        case InputRule::RawThenMatch:
            // What matches no row is kept as typed (the field cuts it) for validation to judge.
            if (const CodeRow *row = rowOfText(coded, entered, catalogue))
                return QString::fromUtf16(row->code);
            return entered;
        case InputRule::FirstCharacter: {
            // "3 - Em Ambos" gives "3", and so would any text starting with 3. This suits only
            // tables of one-character codes: in the exemption table "10" would become "1".
            const QString first = entered.left(1).toUpper();
            if (!first.isEmpty() && rowOfCode(coded, first))
                return first;
            return std::nullopt;
        }
    }
    // Each input rule returns above; this covers a value outside the enum.
    return std::nullopt;
}

QStringList pickList(const CodedField &coded, const frame::Messages &catalogue)
{
    QStringList entries;
    // A row's own wording must also be accepted on input: rowOfText() compares it whole, and the
    // PMC entries work because they begin with their code.
    for (const CodeRow &row : coded.rows)
        entries << (row.pickEntry ? QString::fromUtf16(row.pickEntry) : textOf(row, catalogue));
    return entries;
}

QStringList pickListOf(QStringView fieldName, const frame::Messages &catalogue)
{
    const CodedField *coded = codedField(fieldName);
    return coded ? pickList(*coded, catalogue) : QStringList();
}

}  // namespace taxdetail
