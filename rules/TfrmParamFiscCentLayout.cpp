#include "rules/TfrmParamFiscCentLayout.h"
#include "rules/TfrmParamFiscCent.h"

#include "frame/core/DataSource.h"
#include "frame/core/DateInput.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"

// The screen's layout: the rule list here, the other parts in TfrmParamFiscCentLayout*.cpp.

using frame::FieldType;

void TfrmParamFiscCent::buildLayout()
{
    auto recordSet = [this](const char *name) {
        return new frame::RecordSet(QString::fromLatin1(name), this);
    };
    cdsRegra = recordSet("cdsRegra");

    struct FieldRow
    {
        const char16_t *name;
        FieldType type;
        int size;
        const char16_t *label;
    };
    static constexpr FieldRow rows[] = {
        {u"CDREGRAFISC", FieldType::String, 10, u"Código"},
        {u"NMREGRAFISC", FieldType::String, 50, u"Nome"},
        {u"CDGRUPIMPOSTO", FieldType::String, 10, u"Agrup. Impostos"},
        {u"NMGRUPIMPOSTO", FieldType::String, 30, u"Nome Agrup. Impostos"},
        {u"DSMENSREGRAFISC", FieldType::String, 150, u"Observação"},
        {u"DTVALREGRAFISC", FieldType::DateTime, 0, u"Validade Inicial"},
        {u"IDUTGRUPOFISCAL", FieldType::String, 1, u"Utiliza Grupo Fiscal?"},
        {u"IDATIVREGRAFISC", FieldType::String, 1, u"Ativa"},
    };
    for (const FieldRow &row : rows) {
        frame::Field *field = cdsRegra->addField(QString::fromUtf16(row.name), row.type, row.size);
        field->setDisplayLabel(QString::fromUtf16(row.label));
    }
    frame::DateMask(*cdsRegra->fieldByName(u"DTVALREGRAFISC"));

    dtsPadrao->setDataSet(cdsRegra);
    auto column = [](const char *name, bool readOnly = false) {
        frame::GridColumn c;
        c.fieldName = QString::fromLatin1(name);
        c.readOnly = readOnly;
        return c;
    };
    dbgPadrao->setColumns({column("CDREGRAFISC"), column("NMREGRAFISC"), column("CDGRUPIMPOSTO"),
                           column("NMGRUPIMPOSTO", true), column("DTVALREGRAFISC"),
                           column("IDUTGRUPOFISCAL"), column("DSMENSREGRAFISC"),
                           column("IDATIVREGRAFISC", true)});

    paramfisccent::buildRecordSets(*this);
    paramfisccent::buildLowerArea(*this);
    paramfisccent::buildActions(*this);
    paramfisccent::buildNavigator(*this);
}
