#pragma once

#include "frame/widgets/TfrmRotiGeral.h"

class QLabel;

// "Erro" (VTR80910).
class TfrmErroRegraFiscal final : public frame::TfrmRotiGeral
{
    Q_OBJECT
public:
    explicit TfrmErroRegraFiscal(QWidget *parent = nullptr);

    void setErrorText(const QString &text);
    QString msg(const QString &key) const { return msgPadrao.Msg(key); }

    QLabel *lblErro = nullptr;

private:
    void buildErrorLabel();
};
