#pragma once

#include "frame/widgets/DialogForm.h"

#include <QVariantMap>

#include <functional>

class QLabel;

namespace frame {

// The report-parameter screen: inputs in `grbDados`, the report actions (`sbtImprimir`,
// `sbtVisualizar`, `sbtSalvarComo`, `sbtEditarRel`), `sbtFechar`, and the report code
// label `lblCodRel`. Each action's handler is virtual; the base versions hand the report
// code and reportParameters() to the installed report runner.
class TfrmDadosGerRel : public DialogForm
{
    Q_OBJECT
public:
    enum class ReportAction { Print, Preview, SaveAs, EditLayout };
    // The report facility: runs `action` on the report `code` with named parameters.
    using ReportRunner = std::function<void(TfrmDadosGerRel &form, ReportAction action,
                                            const QString &code, const QVariantMap &params)>;

    explicit TfrmDadosGerRel(const QString &name, QWidget *parent = nullptr);

    QToolButton *sbtImprimir = nullptr;
    QToolButton *sbtVisualizar = nullptr;
    QToolButton *sbtSalvarComo = nullptr;
    QToolButton *sbtEditarRel = nullptr;
    QToolButton *sbtFechar = nullptr;
    QLabel *lblCodRel = nullptr;

    QString reportCode() const;
    void setReportCode(const QString &code);

    static void setReportRunner(ReportRunner runner);

public Q_SLOTS:
    virtual void sbtImprimirClick() { runReport(ReportAction::Print); }
    virtual void sbtVisualizarClick() { runReport(ReportAction::Preview); }
    virtual void sbtSalvarComoClick() { runReport(ReportAction::SaveAs); }
    virtual void sbtEditarRelClick() { runReport(ReportAction::EditLayout); }

protected:
    // The named parameters the report gets ("P_CDEMPRESA" ...).
    virtual QVariantMap reportParameters() const { return {}; }
    // Runs the base action; without a report facility the report counts as missing
    // (catalogue text "Arq_Rel_Err" with the code and the report folder).
    void runReport(ReportAction action);
};

}  // namespace frame
