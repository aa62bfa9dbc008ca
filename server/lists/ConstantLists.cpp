#include "server/lists/ConstantLists.h"

#include "server/database/PacketFields.h"

namespace server {

namespace {

ConstantListDef list(ConstantList id, const char *table, const char *sql,
                     QList<frame::FieldDef> fields)
{
    return {id, {QLatin1String(table)}, QLatin1String(sql), std::move(fields)};
}

// Every NCM code with its TIPI exceptions after it, each exception's description marked
// with its number. The descriptions are cut to the 50 characters of the screen's NCM
// table (the stored texts, the NCM's whole path in the nomenclature, run to 1,400).
ConstantListDef ncmList()
{
    return {ConstantList::Ncm,
            {QStringLiteral("CLASFISC"), QStringLiteral("CLASFISCEX")},
            QStringLiteral("SELECT CDCLASFISC, DSCLASFISC FROM (") + ncmRowsSql() +
                QStringLiteral(") n ORDER BY CDCLASFISC, CDEXTIPI"),
            ncmFields()};
}

}  // namespace

QString ncmRowsSql()
{
    // An exception's number is at most two characters; the base row sorts before them.
    return QStringLiteral(
        "SELECT CDCLASFISC, '' AS CDEXTIPI, DSCLASFISC FROM CLASFISC UNION ALL "
        "SELECT CDCLASFISC, CDEXTIPI, 'Ex ' || CDEXTIPI || ' - ' || DSCLASFISC FROM CLASFISCEX");
}

QList<frame::FieldDef> ncmFields()
{
    return {textField("CDCLASFISC", 10), textField("DSCLASFISC", 50)};
}

const QList<ConstantListDef> &constantLists()
{
    static const QList<ConstantListDef> lists{
        list(ConstantList::LegalFrameworkIpi, "ENQLEGALIPI",
             "SELECT CDENQLEGALIPI, DSGRUPOCST, DSENQLEGALIPI FROM ENQLEGALIPI "
             "ORDER BY CDENQLEGALIPI",
             {textField("CDENQLEGALIPI", 3), textField("DSGRUPOCST", 10),
              textField("DSENQLEGALIPI", 500)}),
        list(ConstantList::Cest, "CEST",
             "SELECT CDCEST, DSCEST, CDNCMSHUTIL, CDITEM, CDSEGMENTO, DSSEGMENTO FROM CEST "
             "ORDER BY CDCEST",
             {textField("CDCEST", 9), textField("DSCEST", 1000), textField("CDNCMSHUTIL", 255),
              textField("CDITEM", 5), textField("CDSEGMENTO", 2), textField("DSSEGMENTO", 255)}),
        list(ConstantList::FiscalBenefit, "BENEFFISCAL",
             "SELECT SGESTADO, CDAJUSTE, DSAJUSTE, DTINIVALID, DTFIMVALID, IDTPAJUSTE, "
             "NRSEQCODAJUSTE FROM BENEFFISCAL ORDER BY SGESTADO, CDAJUSTE, NRSEQCODAJUSTE",
             {textField("SGESTADO", 2), textField("CDAJUSTE", 15), textField("DSAJUSTE", 400),
              dateField("DTINIVALID"), dateField("DTFIMVALID"), textField("IDTPAJUSTE", 1),
              numberField("NRSEQCODAJUSTE")}),
        list(ConstantList::TaxClassification, "CLASSTRIB",
             "SELECT CDCLASSTRIB, DSCLASSTRIB FROM CLASSTRIB ORDER BY CDCLASSTRIB",
             {textField("CDCLASSTRIB", 6), textField("DSCLASSTRIB", 255)}),
        ncmList(),
    };
    return lists;
}

}  // namespace server
