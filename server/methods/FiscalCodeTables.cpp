#include "server/methods/FiscalCodeTables.h"

#include "server/methods/MethodsPacket.h"

namespace server {

namespace {

struct CodeTable
{
    const char *sql;
    QList<frame::FieldDef> fields;
};

const QList<CodeTable> &codeTables()
{
    static const QList<CodeTable> tables{
        {"SELECT CDENQLEGALIPI, DSGRUPOCST, DSENQLEGALIPI FROM ENQLEGALIPI "
         "ORDER BY CDENQLEGALIPI",
         {textField("CDENQLEGALIPI", 3), textField("DSGRUPOCST", 10),
          textField("DSENQLEGALIPI", 500)}},
        {"SELECT CDCEST, DSCEST, CDNCMSHUTIL, CDITEM, CDSEGMENTO, DSSEGMENTO FROM CEST "
         "ORDER BY CDCEST",
         {textField("CDCEST", 9), textField("DSCEST", 1000), textField("CDNCMSHUTIL", 255),
          textField("CDITEM", 5), textField("CDSEGMENTO", 2), textField("DSSEGMENTO", 255)}},
        {"SELECT SGESTADO, CDAJUSTE, DSAJUSTE, DTINIVALID, DTFIMVALID, IDTPAJUSTE, "
         "NRSEQCODAJUSTE FROM BENEFFISCAL ORDER BY SGESTADO, CDAJUSTE, NRSEQCODAJUSTE",
         {textField("SGESTADO", 2), textField("CDAJUSTE", 15), textField("DSAJUSTE", 400),
          dateField("DTINIVALID"), dateField("DTFIMVALID"), textField("IDTPAJUSTE", 1),
          numberField("NRSEQCODAJUSTE")}},
        {"SELECT CDCLASSTRIB, DSCLASSTRIB FROM CLASSTRIB ORDER BY CDCLASSTRIB",
         {textField("CDCLASSTRIB", 6), textField("DSCLASSTRIB", 255)}}};
    return tables;
}

}  // namespace

frame::ValueList fiscalCodeTables(MethodContext &ctx)
{
    frame::ValueList packets;
    for (const CodeTable &t : codeTables())
        packets.append(packetOf(ctx, QLatin1String(t.sql), {}, t.fields));
    return packets;
}

}  // namespace server
