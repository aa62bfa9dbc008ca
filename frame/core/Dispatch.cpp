#include "frame/core/Dispatch.h"

#include "frame/core/Abort.h"
#include "frame/core/Interaction.h"
#include "frame/core/InteractionState.h"
#include "frame/core/ServerResult.h"
#include "frame/wire/Rpc.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace frame {

namespace {

void showError(const QString &text)
{
    // Showing must not throw either: a failing service is the last thing we can report.
    try {
        Interaction::instance().showMessage(Interaction::Icon::Error, text);
    } catch (...) {
    }
}

QString unexpected(const QString &context, const QString &detail)
{
    QString text = QStringLiteral("Erro inesperado em %1.").arg(context);
    if (!detail.isEmpty())
        text += QLatin1Char(' ') + detail;
    return text;
}

}  // namespace

bool guarded(const QString &context, const std::function<void()> &fn) noexcept
{
    const InteractionState entry = interactionState();
    bool completed = false;
    std::optional<QString> error;
    try {
        fn();
        completed = true;
    } catch (const SilentAbort &) {
    } catch (const ConnectionError &e) {
        error = QString::fromUtf8(e.what());
    } catch (const rpc::Error &e) {
        error = e.message();
    } catch (const std::invalid_argument &e) {
        // A value the frame refused (a field given a text it cannot hold): its text is
        // already the user's message.
        error = QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        error = unexpected(context, QString::fromUtf8(e.what()));
    } catch (...) {
        error = unexpected(context, QString());
    }
    // Take the busy indicator down first, so the error is not shown under it.
    try {
        restoreInteractionState(entry);
    } catch (...) {
    }
    if (error)
        showError(*error);
    return completed;
}

}  // namespace frame
