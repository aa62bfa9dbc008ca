/*
 * Lets tests of the tax detail methods work with cells by name, although the server exchanges rows
 * by position. Helpers build a valid record, lay it out in the level's column order, wrap it in a
 * delta and send it through call(), then load the stored rows back. The three levels differ in
 * their method names, scope column and argument lists, and a Level entry carries what the helpers
 * need to treat them alike. SetUp inserts the reference rows that make the basic record
 * acceptable.
 */
#pragma once

#include "MethodsFixture.h"

#include "server/methods/DetailMessages.h"
#include "server/methods/ReadColumns.h"
#include "server/methods/TaxDetailLevels.h"

#include <QHash>

// One active rule with ICMS (NF-e code "00", so its CFOP is checked) and IPI, a country with
// two states and a municipality, two NCMs, a product, CSTs and CFOPs: the references the tax
// detail saves check. The tests save records through the server as any caller would.
class TaxDetailMethodsTest : public MethodsTest
{
protected:
    using Cells = QHash<QString, QVariant>;

    // What each level is saved, read and messaged with.
    struct Level
    {
        const char *name;
        // A function rather than a reference, so the level's description is fetched when a test
        // uses it.
        const server::TaxDetailLevel &(*level)();
        const char *save;
        const char *load;
        const char *messageSave;
        const char *context;
    };
    // Index 0 is the default level, 1 the NCM level and 2 the product level. Tests use these
    // numbers directly, so the order must not change, and the index is not checked against the
    // range.
    static const Level &level(int i)
    {
        static const Level levels[] = {
            {"padrão", server::defaultTaxLevel, "SetImpostoPadrao", "getImpostoPadrao",
             "SetMsgImpPad", "IP"},
            {"NCM", server::ncmTaxLevel, "SetImpostoNCM", "getImpostoNCM", "SetMsgImpNCM", "IN"},
            {"produto", server::productTaxLevel, "SetImpostoProduto", "getImpostoProduto",
             "SetMsgImpProd", "IR"},
        };
        return levels[i];
    }
    // Must equal the number of entries in level(), since loops run up to it.
    static constexpr int kLevels = 3;

    static QString rule() { return QStringLiteral("0000000001"); }
    static QString ncm() { return QStringLiteral("01012100"); }
    static QString product() { return QStringLiteral("0000000001"); }

    void SetUp() override
    {
        MethodsTest::SetUp();
        // The base class may have skipped or failed the test, and its return does not stop this
        // function.
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral("INSERT INTO AGRUPIMPOSTOS VALUES ('0000000001', 'Mercadorias')"));
        // ICMS is '01' here but '00' as an NF-e code, and IPI is '02' but '50'. The CST rows below
        // are filed under the NF-e code, so CST '00' and '20' suit tax '01', and only '50' suits
        // tax '02'.
        sql(
            QStringLiteral("INSERT INTO IMPOSTO (CDIMPOSTO, NMIMPOSTO, CDIMPOSTONFE) VALUES "
                           "('01', 'ICMS', '00'), ('02', 'IPI', '50')"));
        sql(
            QStringLiteral("INSERT INTO PARAMCST (CDIMPOSTO, CDSITUTRIB, DSSITUTRIB) VALUES "
                           "('00', '00', 'Tributada'), ('00', '20', 'Com redução'), "
                           "('50', '50', 'Saída tributada')"));
        sql(QStringLiteral("INSERT INTO CFOPPADRAO (CDCFOPPADRAO) VALUES ('102'), ('403')"));
        sql(QStringLiteral("INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES ('1058', 'Brasil')"));
        // RJ has no municipality, so code 7107 is valid with SP and must be refused with RJ.
        sql(
            QStringLiteral("INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES "
                           "('1058', 'SP', 'São Paulo'), ('1058', 'RJ', 'Rio de Janeiro')"));
        sql(
            QStringLiteral("INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) "
                           "VALUES ('1058', 'SP', '7107', 'São Paulo')"));
        // The second NCM lets a test save an equal value range under another code without an
        // overlap.
        sql(
            QStringLiteral("INSERT INTO CLASFISC (CDCLASFISC, DSCLASFISC) VALUES "
                           "('01012100', 'Cavalos reprodutores'), ('01012900', 'Outros cavalos')"));
        sql(
            QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO) VALUES "
                           "('0000000001', '1.01', 'Parafuso')"));
        sql(
            QStringLiteral("INSERT INTO REGRAFISCAL (CDREGRAFISC, NMREGRAFISC, CDGRUPIMPOSTO, "
                           "IDATIVREGRAFISC) VALUES ('0000000001', 'Vendas', '0000000001', 'S')"));
        // Both taxes are registered for origin 'N' only. A test that expects origin 'E' to be
        // accepted must add that row itself.
        sql(
            QStringLiteral("INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP) "
                           "VALUES ('0000000001', '01', 'N'), ('0000000001', '02', 'N')"));
    }

    // The level's own read columns set the order of the cells in every row sent or compared, so no
    // test depends on column positions.
    static QList<frame::FieldDef> fieldsOf(const Level &l)
    {
        return server::fieldsOf(l.level().read.columns);
    }

    // A record valid everywhere, for every value from `from` to `to`, with `changes` on top.
    static Cells record(const Level &l, double from, double to, const Cells &changes = {})
    {
        // The sequence is left blank because the server assigns it on insert.
        Cells c{{QStringLiteral("CDREGRAFISC"), rule()},
                {QStringLiteral("CDIMPOSTO"), QStringLiteral("01")},
                {QStringLiteral("IDORIGEMPRODIMP"), QStringLiteral("N")},
                {QStringLiteral("NRSEQDADOSFISC"), QString()},
                {QStringLiteral("CDFISCAL"), QStringLiteral("1")},
                {QStringLiteral("CDSITUTRIB"), QStringLiteral("00")},
                {QStringLiteral("VRALIQUOTA"), 18.0},
                {QStringLiteral("IDTIPOORIGFISC"), QStringLiteral("T")},
                {QStringLiteral("IDTIPODESTFISC"), QStringLiteral("T")},
                {QStringLiteral("IDCSTINTEREST"), QStringLiteral("T")},
                {QStringLiteral("IDCSTINTERNA"), QStringLiteral("T")},
                {QStringLiteral("VRINIFAIXA"), from},
                {QStringLiteral("VRFIMFAIXA"), to},
                {QStringLiteral("CDMENSAGEM"), QStringLiteral("N")}};
        // Empty for the default level, which then gets no scope cell. The NCM level also needs its
        // second range, set to 0–0.
        const QString scope = l.level().scopeColumn;
        if (scope == QStringLiteral("CDCLASFISC")) {
            c.insert(scope, ncm());
            c.insert(QStringLiteral("VRRANGINI"), 0.0);
            c.insert(QStringLiteral("VRRANGFIM"), 0.0);
        } else if (scope == QStringLiteral("CDPRODUTO")) {
            c.insert(scope, product());
        }
        // Applied last, so a change can replace any cell above, the scope code included.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            c.insert(it.key(), it.value());
        return c;
    }

    // A row of `fields` from cells by name; the same row with `changes` on top; the index of
    // a field (-1 when absent).
    static frame::Row rowIn(const QList<frame::FieldDef> &fields, const Cells &cells)
    {
        // A field without a cell becomes a null QVariant. A cell whose name matches no field is
        // dropped without notice, so check the spelling of new names.
        frame::Row row;
        for (const frame::FieldDef &f : fields)
            row.append(cells.value(f.name));
        return row;
    }
    static frame::Row withCellsIn(const QList<frame::FieldDef> &fields, frame::Row row,
                                  const Cells &changes)
    {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Tests for presence rather than value, so a change to an empty or null value is
            // applied too.
            if (changes.contains(fields.at(i).name))
                row[i] = changes.value(fields.at(i).name);
        }
        return row;
    }
    static qsizetype indexIn(const QList<frame::FieldDef> &fields, const char *field)
    {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i).name == QLatin1String(field))
                return i;
        }
        return -1;
    }

    static frame::Row rowOf(const Level &l, const Cells &cells)
    {
        return rowIn(fieldsOf(l), cells);
    }
    static frame::Row withCells(const Level &l, frame::Row row, const Cells &changes)
    {
        return withCellsIn(fieldsOf(l), std::move(row), changes);
    }
    // Answers a null QVariant when the level has no such field. The row must have the level's full
    // width, because an empty row cannot be indexed.
    static QVariant cell(const Level &l, const frame::Row &row, const char *field)
    {
        const qsizetype i = indexIn(fieldsOf(l), field);
        return i < 0 ? QVariant() : row.at(i);
    }

    static frame::DeltaChange insert(frame::Row row)
    {
        return {frame::ChangeOp::Insert, {}, std::move(row)};
    }
    // The server compares the before row with what is stored, so it has to be the row as loaded,
    // not one rebuilt by hand.
    static frame::DeltaChange update(frame::Row before, frame::Row after)
    {
        return {frame::ChangeOp::Update, std::move(before), std::move(after)};
    }
    // A delete carries only the before row.
    static frame::DeltaChange remove(frame::Row row)
    {
        return {frame::ChangeOp::Delete, std::move(row), {}};
    }

    frame::rpc::Reply save(const Level &l, const QList<frame::DeltaChange> &changes,
                           const QString &emptyFields = QString())
    {
        frame::DeltaPacket delta;
        delta.fields = fieldsOf(l);
        delta.changes = changes;
        frame::ValueList args{frame::Value::fromDelta(delta)};
        // Only the NCM save takes the list of empty fields as a second argument. For the other
        // levels emptyFields is ignored.
        if (l.level().scopeColumn == QStringLiteral("CDCLASFISC"))
            args.append(frame::Value(emptyFields));
        return call(QLatin1String(l.save), args);
    }

    // The level's stored records of the rule's ICMS, as the screen loads them.
    QList<frame::Row> stored(const Level &l)
    {
        frame::ValueList args{rule(), QStringLiteral("01")};
        // Scoped levels take one more argument in the middle: the default load gets rule, "01",
        // "N", the others rule, "01", "T", "N".
        if (!l.level().scopeColumn.isEmpty())
            args.append(frame::Value(QStringLiteral("T")));
        args.append(frame::Value(QStringLiteral("N")));
        return load(QLatin1String(l.load), args).rows;
    }

    // A message row as the editor inserts it: the text alone.
    static frame::Row newMessage(const QString &text)
    {
        // Eight cells with the text last, which must match the order of server::messageFields().
        return {QVariant(), QVariant(), QVariant(), QVariant(),
                QVariant(), QVariant(), QVariant(), text};
    }

    // A delta of a record's messages saved by `method`, with the record's keys after it.
    frame::rpc::Reply saveMessageDelta(const char *method, const QList<frame::DeltaChange> &changes,
                                       const frame::ValueList &keys)
    {
        frame::DeltaPacket delta;
        delta.fields = server::messageFields();
        delta.changes = changes;
        return call(QLatin1String(method), frame::ValueList{frame::Value::fromDelta(delta)} + keys);
    }

    QString ruleActive()
    {
        return value(QStringLiteral("SELECT IDATIVREGRAFISC FROM REGRAFISCAL WHERE CDREGRAFISC = "
                                    "'0000000001'"))
            .toString();
    }
    // Updates every rule, which here is the single one from SetUp. Direct SQL sets the rule back
    // to active after a save has turned it off.
    void activateRule() { sql(QStringLiteral("UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'S'")); }
};
