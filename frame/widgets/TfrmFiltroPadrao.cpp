/*
 * Gives the filter dialog a cancel button and a confirm button, also reached with F10, whose
 * handler does nothing until a screen overrides it.
 */
#include "frame/widgets/TfrmFiltroPadrao.h"

using namespace Qt::StringLiterals;

namespace frame {

TfrmFiltroPadrao::TfrmFiltroPadrao(const QString &name, QWidget *parent) : DialogForm(name, parent)
{
    setDialogBorder(false);
    sbtCancela = addCloseButton(u"sbtCancela"_s, u"Cancelar"_s);
    sbtConfirma = addButton(
        u"sbtConfirma"_s, u"Confirmar"_s, u"Confirmar"_s, [this] { sbtConfirmaClick(); },
        QKeySequence(Qt::Key_F10));
}

}  // namespace frame
