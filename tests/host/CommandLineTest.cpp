/*
 * Runs the host's command line parser over a table of argument lists and compares the
 * configuration file, the smoke flag and whether an error was reported.
 */
#include "host/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, ReadsTheHostOptions)
{
    struct Case
    {
        QStringList args;
        QString config;
        bool smoke;
        bool error;
    };
    // An option without its value and a shortened option name are both errors; the parser must not
    // take "--smok" for "--smoke".
    const Case cases[] = {
        {{}, QString(), false, false},
        {{QStringLiteral("--smoke")}, QString(), true, false},
        {{QStringLiteral("--config"), QStringLiteral("a.ini"), QStringLiteral("--smoke")},
         QStringLiteral("a.ini"),
         true,
         false},
        {{QStringLiteral("--config=b.ini")}, QStringLiteral("b.ini"), false, false},
        {{QStringLiteral("--config")}, QString(), false, true},
        {{QStringLiteral("--smok")}, QString(), false, true},
    };
    for (const Case &c : cases) {
        // The program name goes first, as in a real argument list.
        const host::CommandLine line =
            host::CommandLine::parse(QStringList{QStringLiteral("fiscal-desktop")} + c.args);
        const std::string trace = c.args.join(u' ').toStdString();
        EXPECT_EQ(line.configFile, c.config) << trace;
        EXPECT_EQ(line.smoke, c.smoke) << trace;
        EXPECT_EQ(!line.error.isEmpty(), c.error) << trace;
    }
}
