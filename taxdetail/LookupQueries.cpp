#include "taxdetail/LookupQueries.h"

#include "frame/core/Query.h"

#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <array>

using frame::FieldRow;
using frame::FieldType;
using namespace Qt::StringLiterals;

namespace taxdetail {

namespace {

// Switch parameters (P_T...) set to "T" return every row; any other value, the empty string
// the validators pass included, keeps only the given code.

constexpr FieldRow paisFields[] = {
    {u"CDPAIS", FieldType::String, 4, u"Código"},
    {u"NMPAIS", FieldType::String, 30, u"Nome"},
};

constexpr FieldRow estadoFields[] = {
    {u"SGESTADO", FieldType::String, 2, u"Sigla"},
    {u"NMESTADO", FieldType::String, 30, u"Nome"},
};

constexpr FieldRow municipioFields[] = {
    {u"CDMUNICIPIO", FieldType::String, 4, u"Código"},
    {u"NMMUNICIPIO", FieldType::String, 30, u"Nome"},
};

// CDARVPROD is the code users see; the internal CDPRODUTO and the tree level stay hidden.
constexpr FieldRow produtoFields[] = {
    {.name = u"CDPRODUTO", .type = FieldType::String, .size = 10, .hidden = true},
    {u"CDARVPROD", FieldType::String, 20, u"Código"},
    {u"NMPRODUTO", FieldType::String, 50, u"Nome "},
    {.name = u"CDNVPRODUTO", .type = FieldType::String, .size = 1, .hidden = true},
};

constexpr FieldRow unidEmbFields[] = {
    {u"SGUNIDADE", FieldType::String, 10, u"Sigla"},
    {u"DSUNIDADE", FieldType::String, 30, u"Descrição"},
};

constexpr FieldRow impostoFields[] = {
    {u"CDIMPOSTO", FieldType::String, 2, u"Imposto"},
    {u"NMIMPOSTO", FieldType::String, 30, u"Nome do Imposto"},
};

constexpr FieldRow modDocFiscFields[] = {
    {u"CDMODDOCFISC", FieldType::String, 2, u"Código"},
    {u"DSMODDOCFISC", FieldType::String, 40, u"Descrição"},
};

constexpr FieldRow grupoFiscalFields[] = {
    {.name = u"CDGRUPOFISC",
     .type = FieldType::String,
     .size = 3,
     .label = u"Código",
     .displayWidth = 5},
    {u"DSGRUPOFISC", FieldType::String, 30, u"Descrição"},
};

constexpr FieldRow mensagemFields[] = {
    {u"CDMENSAGEM", FieldType::String, 3, u"Código"},
    {u"DSMENSAGEM", FieldType::String, 120, u"Mensagem"},
};

// The two queries with an optional parameter: a null parameter selects every row, and each
// product writes "the parameter, or the column itself when it is null" its own way. On
// InterBase the parameter is joined as the one-row source PARAM under its own name.
constexpr LookupQueryRow unidEmb{
    .name = u"qryUnidEmb",
    .fields = unidEmbFields,
    .sql =
        u"SELECT SGUNIDADE, DSUNIDADE FROM UNIDMEDIDA"
        " WHERE (SGUNIDADE = NVL(:P_UNIDADE, SGUNIDADE)) ORDER BY SGUNIDADE",
    .sqlMssql =
        u"SELECT SGUNIDADE, DSUNIDADE FROM UNIDMEDIDA"
        " WHERE (SGUNIDADE = ISNULL(:P_UNIDADE, SGUNIDADE)) ORDER BY SGUNIDADE",
    .sqlIb =
        u"SELECT SGUNIDADE, DSUNIDADE FROM UNIDMEDIDA, PARAM(:P_UNIDADE) P_UNIDADE"
        " WHERE (SGUNIDADE = NVLSTR(P_UNIDADE.PARAM, SGUNIDADE)) ORDER BY SGUNIDADE",
    .sqlSqlite =
        u"SELECT SGUNIDADE, DSUNIDADE FROM UNIDMEDIDA"
        " WHERE (SGUNIDADE = COALESCE(:P_UNIDADE, SGUNIDADE)) ORDER BY SGUNIDADE",
    .sqlPostgresql =
        u"SELECT SGUNIDADE, DSUNIDADE FROM UNIDMEDIDA WHERE (SGUNIDADE ="
        " COALESCE(CAST(:P_UNIDADE AS VARCHAR), SGUNIDADE)) ORDER BY SGUNIDADE",
};

// No generic text: every product says how a null parameter selects every tax.
constexpr LookupQueryRow pesqImposto{
    .name = u"qryPesqImposto",
    .fields = impostoFields,
    .sqlOracle =
        u"SELECT CDIMPOSTO, NMIMPOSTO FROM IMPOSTO"
        " WHERE CDIMPOSTO = NVL(:P_CDIMPOSTO, CDIMPOSTO) ORDER BY CDIMPOSTO",
    .sqlMssql =
        u"SELECT CDIMPOSTO, NMIMPOSTO FROM IMPOSTO"
        " WHERE CDIMPOSTO = ISNULL(:P_CDIMPOSTO, CDIMPOSTO) ORDER BY CDIMPOSTO",
    .sqlIb =
        u"SELECT CDIMPOSTO, NMIMPOSTO FROM IMPOSTO, PARAM(:P_CDIMPOSTO) P_CDIMPOSTO"
        " WHERE CDIMPOSTO = NVLSTR(P_CDIMPOSTO.PARAM, CDIMPOSTO) ORDER BY CDIMPOSTO",
    .sqlSqlite =
        u"SELECT CDIMPOSTO, NMIMPOSTO FROM IMPOSTO"
        " WHERE CDIMPOSTO = COALESCE(:P_CDIMPOSTO, CDIMPOSTO) ORDER BY CDIMPOSTO",
    .sqlPostgresql =
        u"SELECT CDIMPOSTO, NMIMPOSTO FROM IMPOSTO WHERE CDIMPOSTO ="
        " COALESCE(CAST(:P_CDIMPOSTO AS VARCHAR), CDIMPOSTO) ORDER BY CDIMPOSTO",
};

constexpr std::array<LookupQueryRow, 9> queries{{
    {.name = u"qryPais",
     .fields = paisFields,
     .sql = u"SELECT CDPAIS, NMPAIS FROM PAIS"
            " WHERE (CDPAIS = :P_CDPAIS OR :P_TCDPAIS = 'T') ORDER BY CDPAIS"},
    {.name = u"qryEstado",
     .fields = estadoFields,
     .sql = u"SELECT SGESTADO, NMESTADO FROM ESTADO WHERE CDPAIS = :P_CDPAIS"
            " AND (SGESTADO = :P_SGESTADO OR :P_TSGESTADO = 'T') ORDER BY SGESTADO"},
    {.name = u"qryMunicipio",
     .fields = municipioFields,
     .sql = u"SELECT CDMUNICIPIO, NMMUNICIPIO FROM MUNICIPIO WHERE CDPAIS = :P_CDPAIS"
            " AND SGESTADO = :P_SGESTADO"
            " AND (CDMUNICIPIO = :P_CDMUNICIPIO OR :P_TCDMUNICIPIO = 'T') ORDER BY CDMUNICIPIO"},
    {.name = u"qryProduto",
     .fields = produtoFields,
     .sql = u"SELECT CDPRODUTO, CDARVPROD, NMPRODUTO, CDNVPRODUTO FROM PRODUTO"
            " WHERE (CDARVPROD = :P_CDARVPROD OR :P_TCDARVPROD = 'T') ORDER BY CDARVPROD"},
    unidEmb,
    pesqImposto,
    {.name = u"qryModDocFisc",
     .fields = modDocFiscFields,
     .sql = u"SELECT CDMODDOCFISC, DSMODDOCFISC FROM MODDOCFISC"
            " WHERE (CDMODDOCFISC = :P_CDMODDOCFISC OR :P_TCDMODDOCFISC = 'T')"
            " ORDER BY CDMODDOCFISC"},
    {.name = u"qryGrupoFiscal",
     .fields = grupoFiscalFields,
     .sql = u"SELECT CDGRUPOFISC, DSGRUPOFISC FROM GRUPOFISCAL"
            " WHERE (CDGRUPOFISC = :P_CDGRUPOFISC OR :P_TCDGRUPOFISC = 'T')"
            " ORDER BY CDGRUPOFISC"},
    {.name = u"qryMensagem",
     .fields = mensagemFields,
     .sql = u"SELECT CDMENSAGEM, DSMENSAGEM FROM MENSAGEM WHERE IDSITUACAOMENS = 'A'"
            " ORDER BY CDMENSAGEM"},
}};

QString textOf(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// InterBase types a bare parameter after what it meets: `:P_TCDPAIS = 'T'` makes it CHAR(1)
// and `CDPAIS = :P_CDPAIS` VARCHAR(4), and a longer value then fails the fetch instead of
// matching nothing. A query without an InterBase text of its own runs the generic one there
// with every parameter compared as the widest text the connection takes.
QString interBaseText(const LookupQueryRow &row)
{
    if (row.sqlIb)
        return QString::fromUtf16(row.sqlIb);
    static const QRegularExpression parameter(u":(P_\\w+)"_s);
    return textOf(row.sql).replace(parameter, u"CAST(:\\1 AS VARCHAR(8191))"_s);
}

frame::QueryTexts textsOf(const LookupQueryRow &row)
{
    return {.SQL = textOf(row.sql),
            .SQL_ORACLE = textOf(row.sqlOracle),
            .SQL_MSSQL = textOf(row.sqlMssql),
            .SQL_IB = interBaseText(row),
            .SQL_SQLITE = textOf(row.sqlSqlite),
            .SQL_POSTGRESQL = textOf(row.sqlPostgresql)};
}

}  // namespace

std::span<const LookupQueryRow> lookupQueries()
{
    return queries;
}

frame::Query *createLookupQuery(QStringView name, QObject *parent)
{
    const auto row = std::find_if(queries.cbegin(), queries.cend(), [&](const auto &q) {
        return name.compare(QStringView(q.name), Qt::CaseInsensitive) == 0;
    });
    if (row == queries.cend())
        return nullptr;
    auto *query = new frame::Query(QString::fromUtf16(row->name), parent);
    query->setTexts(textsOf(*row));
    frame::declareFields(query->recordSet(), row->fields);
    return query;
}

}  // namespace taxdetail
