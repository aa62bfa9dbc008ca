#pragma once

#include <QString>
#include <QStringList>

namespace host {

// What the host was asked to do on its command line.
struct CommandLine
{
    QString configFile;  // --config FILE; empty: the default file
    bool smoke = false;  // --smoke: the whole main job offscreen, one line of result
    bool help = false;
    QString error;  // a Portuguese text when the line could not be read

    static CommandLine parse(const QStringList &arguments);  // arguments[0] is the program
    static QString usage();
};

}  // namespace host
