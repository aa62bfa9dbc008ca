/*
 * Keeps one process-wide opener for sibling screens and calls it with the screen code, or shows an
 * error message when the stored function is empty.
 */
#include "frame/core/LoadBpl.h"

#include "frame/core/Interaction.h"

namespace frame {

namespace {

SiblingOpener &opener()
{
    static SiblingOpener current;
    return current;
}

}  // namespace

void setSiblingOpener(SiblingOpener newOpener)
{
    opener() = std::move(newOpener);
}

void LoadBPL(const QString &screenCode)
{
    if (opener()) {
        opener()(screenCode);
        return;
    }
    Interaction::instance().showMessage(
        Interaction::Icon::Error,
        QStringLiteral("O módulo %1 não está instalado.").arg(screenCode));
}

}  // namespace frame
