#pragma once

#include "frame/widgets/TfrmRotiGeral.h"

class QLabel;
class QPushButton;

namespace frame {
class DataSource;
class DbGrid;
class RecordSet;
}  // namespace frame

// "Erro" (VTR80910): why a rule cannot be activated. The grid shows the main screen's
// error list as the rule check left it; the screen loads nothing of its own.
class TfrmErroRegraFiscal final : public frame::TfrmRotiGeral
{
    Q_OBJECT
public:
    explicit TfrmErroRegraFiscal(QWidget *parent = nullptr);

    void setErrorText(const QString &text);
    QString msg(const QString &key) const { return msgPadrao.Msg(key); }
    // The list shown; the main screen's when it is open.
    void setErrorList(frame::RecordSet *errors);

    QLabel *lblErro = nullptr;
    QLabel *imgErro = nullptr;
    frame::DataSource *dtsErro = nullptr;
    frame::DbGrid *dbgErro = nullptr;
    QPushButton *btnOK = nullptr;

private:
    void buildContent();
    void btnOKClick();
};
