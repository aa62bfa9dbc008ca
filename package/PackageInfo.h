#pragma once

// The descriptor a screen package returns from GetPackageInfoTable. Plain C so any host can
// read it: the package keeps it in static storage for as long as it is loaded.
extern "C" {

struct FiscalPackageInfo
{
    int version;                  // layout of this struct; kFiscalPackageInfoVersion
    const char *name;             // "pkg_vtr80900"
    int requiredCount;            // shared libraries the package needs from the host
    const char *const *required;  // e.g. "frame_core", "frame_widgets"
    int unitCount;                // units in the order Initialize runs them
    const char *const *units;     // "Cli_vtr80900" ... "Cli_vtr80915"
};

}  // extern "C"

inline constexpr int kFiscalPackageInfoVersion = 1;
