#include "server/lists/ConstantLists.h"

#include "server/methods/MethodsPacket.h"

namespace server {

namespace {

ConstantListDef list(ConstantList id, const char *table, const char *sql,
                     QList<frame::FieldDef> fields)
{
    return {id, QLatin1String(table), QLatin1String(sql), std::move(fields)};
}

}  // namespace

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
    };
    return lists;
}

}  // namespace server
