// A minimal sibling package for the host's LoadBPL tests: it counts how often the host
// calls each of its exports.
extern "C" {

int siblingInitializeCalls = 0;
int siblingIniProcCalls = 0;
int siblingFinalizeCalls = 0;

__attribute__((visibility("default"))) void Initialize()
{
    ++siblingInitializeCalls;
}

__attribute__((visibility("default"))) void Finalize()
{
    ++siblingFinalizeCalls;
}

__attribute__((visibility("default"))) const void *GetPackageInfoTable()
{
    return nullptr;
}

__attribute__((visibility("default"))) void IniProc()
{
    ++siblingIniProcCalls;
}

}  // extern "C"
