/*
 * Adds the closing button and the confirm button, the latter with F10 as its shortcut.
 */
#include "frame/widgets/TfrmRotiGeral.h"

using namespace Qt::StringLiterals;

namespace frame {

TfrmRotiGeral::TfrmRotiGeral(const QString &name, QWidget *parent) : DialogForm(name, parent)
{
    sbtFechar = addCloseButton(u"sbtFechar"_s, u"Fechar"_s);
    // The lambda calls a virtual slot, so a screen's override runs.
    sbtConfirma = addButton(
        u"sbtConfirma"_s, u"Confirmar"_s, u"Confirmar"_s, [this] { sbtConfirmaClick(); },
        QKeySequence(Qt::Key_F10));
}

}  // namespace frame
