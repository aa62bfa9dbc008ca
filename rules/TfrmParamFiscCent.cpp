#include "rules/TfrmParamFiscCent.h"

#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"

#include "frame/core/DataSource.h"
#include "frame/core/DateInput.h"
#include "frame/core/Lookups.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"

#include <QScopeGuard>

using frame::FieldType;

TfrmParamFiscCent::TfrmParamFiscCent(QWidget *parent)
    : frame::TfrmPadraoGrid(QStringLiteral("frmParamFiscCent"), parent),
      netParamFiscCent(new frame::NetConnection(this)),
      cdsRegra(new frame::RecordSet(QStringLiteral("cdsRegra"), this)),
      cdsParametros(new frame::RecordSet(QStringLiteral("cdsParametros"), this)),
      cdsCadastroCFOP(new frame::RecordSet(QStringLiteral("cdsCadastroCFOP"), this)),
      cdsParamCST(new frame::RecordSet(QStringLiteral("cdsParamCST"), this))
{
    setCaption(QStringLiteral("Parametrização Fiscal Centralizada"));
    setScreenCode(QStringLiteral("VTR80900"));
    msgPadrao = frame::Messages(QStringLiteral(":/messages/VTR80900.msg"));
    // A child window of the host: its close releases it (the launcher then creates anew).
    setDefaultCloseAction(frame::CloseAction::Free);
    setEscapeCloses(false);
    netParamFiscCent->setObjectName(QStringLiteral("netParamFiscCent"));
    cdsParametros->addField(QStringLiteral("DTATUAL"), FieldType::DateTime);
    declareRuleList();
    declareRuleGrid();
}

TfrmParamFiscCent::~TfrmParamFiscCent() = default;

void TfrmParamFiscCent::declareRuleList()
{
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
}

void TfrmParamFiscCent::declareRuleGrid()
{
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
}

void TfrmParamFiscCent::FormCreate()
{
    {
        // A failure hides the indicator and goes on to the launcher: no screen opens.
        const frame::BusyScope busy(0);
        netParamFiscCent->connect();
    }
    m_firstActivation = true;
    Cli_vtr80900::Unit &unit = Cli_vtr80900::unit();
    unit.stControlaAtivacao = QStringLiteral("N");
    unit.stRegraControlada = Cli_vtr80900::kNoControlledRule;
}

void TfrmParamFiscCent::FormActivate()
{
    update();
    // The filter is modal: the screen is activated again when it closes, while this first
    // activation is still running.
    if (!m_firstActivation || m_inFirstActivation)
        return;
    m_inFirstActivation = true;
    const auto done = qScopeGuard([this] { m_inFirstActivation = false; });
    Cli_vtr80907::CriaFiltroRegraFiscal();
    m_firstActivation = false;
}

void TfrmParamFiscCent::FormClose(frame::CloseAction &action)
{
    if (netParamFiscCent->connected())
        netParamFiscCent->disconnect();
    action = frame::CloseAction::Free;
}
