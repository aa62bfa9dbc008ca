/*
 * Hands the command line to serverMain and returns its result as the exit code.
 */
#include "server/ServerMain.h"

int main(int argc, char **argv)
{
    return server::serverMain(argc, argv);
}
