#pragma once

#include "frame/widgets/TfrmPadraoGrid.h"

struct MessageContext;

// "Mensagem da Regra Fiscal" (VTR80914): the messages of the record current in one of the
// main screen's detail grids. It saves nothing: it edits the main screen's message rows,
// which go to the server with the detail record, marks that record as having messages or
// not and leaves it in edit. The check of a new message's text is the main screen's, on its
// message rows; it reads this screen's grid.
class TfrmMsgRegraFisc final : public frame::TfrmPadraoGrid
{
    Q_OBJECT
public:
    explicit TfrmMsgRegraFisc(QWidget *parent = nullptr);

    // The messages of the context's record from the server (also the refresh action).
    void loadMessages();
    // The button rule after confirm and cancel.
    void ControlaBotoes();

public Q_SLOTS:
    void sbtConfirmarClick() override;
    void sbtCancelarClick() override;
    void sbtVerificarClick() override;

protected:
    void FormClose(frame::CloseAction &action) override;

private:
    void chooseMessage();
    void markDetail();
    frame::RecordSet *detail() const;

    const MessageContext *m_context = nullptr;
};
