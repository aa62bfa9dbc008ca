#pragma once

#include "frame/widgets/TfrmRotiGeral.h"

class QLabel;
class QPushButton;

namespace frame {
class DataSource;
class DbGrid;
class RecordSet;
}  // namespace frame

// "Erro" (VTR80910): why a rule cannot be activated. It is handed the error list as the
// screen that checked the rule shows it and keeps its own copy (cdsErro); it loads
// nothing. It opens wide enough for every title and text of the list it shows.
class TfrmErroRegraFiscal final : public frame::TfrmRotiGeral
{
    Q_OBJECT
public:
    explicit TfrmErroRegraFiscal(QWidget *parent = nullptr);

    void setErrorText(const QString &text);
    QString msg(const QString &key) const { return msgPadrao.Msg(key); }
    // Shows `errors` as it reads there: its texts, its calculated and converted columns.
    void setErrorList(const frame::RecordSet &errors);

    QLabel *lblErro = nullptr;
    QLabel *imgErro = nullptr;
    frame::RecordSet *cdsErro = nullptr;
    frame::DataSource *dtsErro = nullptr;
    frame::DbGrid *dbgErro = nullptr;
    QPushButton *btnOK = nullptr;

private:
    void buildContent();
    void fitToList();
    void btnOKClick();
};
