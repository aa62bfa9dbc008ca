/*
 * Forms the C boundary between the host and the screen units. A launcher converts its plain
 * arguments to Qt values and calls the unit that owns the screen, inside a guard labelled with the
 * export's name. Initialize and Finalize hand over to the unit table, and the package descriptor
 * is built from that same table, so both show one order.
 */
#include "package/Exports.h"

#include "frame/core/Dispatch.h"
#include "package/Units.h"

#include "bindings/Cli_vtr80901.h"
#include "bindings/Cli_vtr80904.h"
#include "bindings/Cli_vtr80911.h"
#include "copyexport/Cli_vtr80912.h"
#include "copyexport/Cli_vtr80914.h"
#include "registries/Cli_vtr80905.h"
#include "registries/Cli_vtr80906.h"
#include "registries/Cli_vtr80908.h"
#include "registries/Cli_vtr80909.h"
#include "registries/Cli_vtr80915.h"
#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "rules/TfrmParamFiscCent.h"
#include "verification/Cli_vtr80902.h"
#include "verification/Cli_vtr80903.h"
#include "verification/Cli_vtr80910.h"

#include <QDateTime>
#include <QString>

// Every export runs through the dispatcher: an error is shown to the user, never thrown at
// the host.

namespace {

QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

QDateTime isoDate(const char *iso)
{
    const QString value = text(iso).trimmed();
    // Blank text gives an invalid QDateTime, which stands for "no date".
    if (value.isEmpty())
        return QDateTime();
    QDateTime when = QDateTime::fromString(value, Qt::ISODateWithMs);
    // Text that fails as a date-time is tried as a bare date, taken at the start of that day. If
    // this fails as well, the result is invalid, just as for no date.
    if (!when.isValid())
        when = QDate::fromString(value, Qt::ISODate).startOfDay();
    return when;
}

const char *const kRequired[] = {"frame_core", "frame_widgets"};
// Some callers pass lambdas that capture their arguments by reference, so fn has to run before
// this returns; it must not be queued for later.
void run(const char *name, const std::function<void()> &fn)
{
    frame::guarded(QString::fromLatin1(name), fn);
}

}  // namespace

extern "C" {

void Initialize()
{
    run("Initialize", [] { package::initializeUnits(); });
}

void Finalize()
{
    run("Finalize", [] { package::finalizeUnits(); });
}

const FiscalPackageInfo *GetPackageInfoTable()
{
    // Built once, on the first call. Both the array and the descriptor are static because the host
    // receives bare pointers into them; a local array would leave those dangling.
    static const auto names = [] {
        std::array<const char *, package::kUnitCount> list{};
        for (int i = 0; i < package::kUnitCount; ++i)
            list[i] = package::units()[i].name;
        return list;
    }();
    static const FiscalPackageInfo info{kFiscalPackageInfoVersion, "pkg_vtr80900",
                                        int(std::size(kRequired)), kRequired,
                                        int(names.size()),         names.data()};
    return &info;
}

void IniProc()
{
    // The same launch as CriaParamFiscCent; only the label given to the guard differs.
    run("IniProc", [] { Cli_vtr80900::CriaParamFiscCent(); });
}

void CriaParamFiscCent()
{
    run("CriaParamFiscCent", [] { Cli_vtr80900::CriaParamFiscCent(); });
}

void CriaVinculoFiscalRegra(const char *ruleCode, const char *ruleName, const char *validFrom)
{
    run("CriaVinculoFiscalRegra", [&] {
        Cli_vtr80901::CriaVinculoFiscalRegra(text(ruleCode), text(ruleName), isoDate(validFrom));
    });
}

// Opened by the host, the error list shows the main screen's list when that screen is open.
void CriaErroRegraFiscal()
{
    run("CriaErroRegraFiscal", [] {
        // The unit holds a QPointer, so this reads as null once the screen has been destroyed, and
        // the list then opens without a source.
        const TfrmParamFiscCent *main = Cli_vtr80900::unit().frmParamFiscCent;
        if (main)
            Cli_vtr80910::CriaErroRegraFiscal(*main->cdsConsultaErroRegraFiscal);
        else
            Cli_vtr80910::CriaErroRegraFiscal();
    });
}

void CriaMsgRegraFisc(const char *contextCode)
{
    run("CriaMsgRegraFisc", [&] { Cli_vtr80914::CriaMsgRegraFisc(text(contextCode)); });
}

// The export and the unit's function must share one name: FISCAL_LAUNCHER(CriaCadAuto,
// Cli_vtr80912) defines CriaCadAuto(), which runs Cli_vtr80912::CriaCadAuto() under the label
// "CriaCadAuto". It suits only launchers without arguments.
#define FISCAL_LAUNCHER(name, unit)       \
    void name()                           \
    {                                     \
        run(#name, [] { unit::name(); }); \
    }

FISCAL_LAUNCHER(CriaVerifRegraFiscal, Cli_vtr80902)
FISCAL_LAUNCHER(CriaPreviaRegraFiscal, Cli_vtr80903)
FISCAL_LAUNCHER(CriaCadAutomaticoVinculo, Cli_vtr80904)
FISCAL_LAUNCHER(CriaRelVinculoFiscalRegra, Cli_vtr80911)
FISCAL_LAUNCHER(CriaAliqSimpNac, Cli_vtr80915)
FISCAL_LAUNCHER(CriaCadFiscalFornecedor, Cli_vtr80905)
FISCAL_LAUNCHER(CriaCadFiscalCliente, Cli_vtr80906)
FISCAL_LAUNCHER(CriaFiltroRegraFiscal, Cli_vtr80907)
FISCAL_LAUNCHER(CriaCadFiscalImposto, Cli_vtr80908)
FISCAL_LAUNCHER(CriaCSTImposto, Cli_vtr80909)
FISCAL_LAUNCHER(CriaCadAuto, Cli_vtr80912)

#undef FISCAL_LAUNCHER

}  // extern "C"
