// A shared library that is no screen package: it lacks every export a host looks for.
extern "C" __attribute__((visibility("default"))) int notAScreenPackage()
{
    return 1;
}
