#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace layering {

// One `#include "..."` of a source file. Paths are relative to the tree's root.
struct SourceInclude
{
    QString file;
    int line = 0;
    QString written;  // as the directive spells it
    QString target;   // the tree's file it names; empty for a file outside the tree
};

// The C++ files of a source tree and their quoted includes. Hidden folders, build trees
// (folders holding a CMakeCache.txt) and the skipped paths are left out.
struct SourceTree
{
    QStringList files;
    QList<SourceInclude> includes;
    QStringList problems;  // includes that could name more than one file

    static SourceTree scan(const QString &root, const QStringList &skipped);
};

}  // namespace layering
