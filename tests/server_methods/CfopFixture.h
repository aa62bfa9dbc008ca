#pragma once

#include "TaxDetailFixture.h"

#include "server/methods/CfopLevels.h"

// The tax detail fixture's rule and references (CFOPs "102" and "403", two NCMs, a product)
// with two document models: the CFOP records of the rule at its three levels, saved, read and
// messaged through the server as any caller does.
class CfopMethodsTest : public TaxDetailMethodsTest
{
protected:
    struct CfopCase
    {
        const char *name;
        const server::CfopLevel &(*level)();
        const char *save;
        const char *load;
        const char *messageSave;
        const char *context;
        const char *duplicate;  // the refusal of a second record for a taken state scope
    };
    static const CfopCase &cfopLevel(int i)
    {
        static const CfopCase levels[] = {
            {"padrão", server::defaultCfopLevel, "SetPadraoCFOP", "getPadraoCFOP", "SetMsgCFOPPad",
             "CP", "Registro já cadastrado."},
            {"NCM", server::ncmCfopLevel, "SetNCMCFOP", "getNCMCFOP", "SetMsgNCMCFOP", "CN",
             "Classificação Fiscal já cadastrada."},
            {"produto", server::productCfopLevel, "SetCFOP", "getCFOP", "SetMsgCFOPProd", "CR",
             "Produto já cadastrado."},
        };
        return levels[i];
    }

    void SetUp() override
    {
        TaxDetailMethodsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(
            QStringLiteral("INSERT INTO MODDOCFISC (CDMODDOCFISC, DSMODDOCFISC) VALUES "
                           "('55', 'Nota Fiscal Eletrônica'), ('65', 'NFC-e')"));
    }

    static QString scopeOf(const CfopCase &l) { return l.level().scopeColumn; }

    static QList<frame::FieldDef> cfopFields(const CfopCase &l)
    {
        return server::fieldsOf(l.level().read.columns);
    }

    // A record valid at the level for the state scope, with `changes` on top.
    static Cells cfopRecord(const CfopCase &l, const char *stateScope, const Cells &changes = {})
    {
        Cells c{{QStringLiteral("CDREGRAFISC"), rule()},
                {QStringLiteral("CDFISCOPER"), QStringLiteral("102")},
                {QStringLiteral("IDCFOPINTEREST"), QString::fromLatin1(stateScope)},
                {QStringLiteral("IDDIFEALIQ"), QStringLiteral("N")},
                {QStringLiteral("IDDIFALIQCUSPR"), QStringLiteral("N")},
                {QStringLiteral("CDMENSAGEM"), QStringLiteral("N")}};
        if (scopeOf(l) == QStringLiteral("CDCLASFISC"))
            c.insert(scopeOf(l), ncm());
        else if (scopeOf(l) == QStringLiteral("CDPRODUTO"))
            c.insert(scopeOf(l), product());
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            c.insert(it.key(), it.value());
        return c;
    }

    static frame::Row cfopRow(const CfopCase &l, const Cells &cells)
    {
        return rowIn(cfopFields(l), cells);
    }
    static frame::Row withCfopCells(const CfopCase &l, frame::Row row, const Cells &changes)
    {
        return withCellsIn(cfopFields(l), std::move(row), changes);
    }
    static QString cfopCell(const CfopCase &l, const frame::Row &row, const char *field)
    {
        const qsizetype i = indexIn(cfopFields(l), field);
        return i < 0 ? QStringLiteral("<sem campo>") : row.at(i).toString();
    }

    frame::rpc::Reply saveCfop(const CfopCase &l, const QList<frame::DeltaChange> &changes)
    {
        frame::DeltaPacket delta;
        delta.fields = cfopFields(l);
        delta.changes = changes;
        return call(QLatin1String(l.save), {frame::Value::fromDelta(delta)});
    }

    // The level's stored records of the rule, as the screen loads them.
    QList<frame::Row> storedCfop(const CfopCase &l)
    {
        frame::ValueList args{rule()};
        if (!scopeOf(l).isEmpty())
            args.append(frame::Value(QStringLiteral("T")));
        return load(QLatin1String(l.load), args).rows;
    }

    // Saves a record and answers it as loaded back.
    frame::Row savedCfop(const CfopCase &l, const char *stateScope, const Cells &changes = {})
    {
        const frame::rpc::Reply reply =
            saveCfop(l, {insert(cfopRow(l, cfopRecord(l, stateScope, changes)))});
        EXPECT_TRUE(reply.ok) << qPrintable(reply.message);
        for (const frame::Row &row : storedCfop(l)) {
            if (cfopCell(l, row, "IDCFOPINTEREST") == QLatin1String(stateScope))
                return row;
        }
        ADD_FAILURE() << "saved record not found";
        return {};
    }

    // The message save's arguments after the delta: rule, [NCM or product,] state scope.
    static frame::ValueList messageKeys(const CfopCase &l, const QString &stateScope)
    {
        frame::ValueList keys{rule()};
        if (scopeOf(l) == QStringLiteral("CDCLASFISC"))
            keys.append(frame::Value(ncm()));
        else if (scopeOf(l) == QStringLiteral("CDPRODUTO"))
            keys.append(frame::Value(product()));
        keys.append(frame::Value(stateScope));
        return keys;
    }

    frame::rpc::Reply saveCfopMessages(const CfopCase &l, const QList<frame::DeltaChange> &changes,
                                       const frame::ValueList &keys)
    {
        return saveMessageDelta(l.messageSave, changes, keys);
    }

    // GetMensagem for the record of the level and state scope.
    frame::DataPacket cfopMessages(const CfopCase &l, const QString &stateScope)
    {
        return load(
            QStringLiteral("GetMensagem"),
            {rule(), QString(), scopeOf(l) == QStringLiteral("CDCLASFISC") ? ncm() : QString(),
             QString(), scopeOf(l) == QStringLiteral("CDPRODUTO") ? product() : QString(),
             stateScope, QString::fromLatin1(l.context)});
    }
};
