/*
 * Collects the C++ files under a root, reads the quoted includes of each and matches them to files
 * of the tree. The file list must be complete before the first include is resolved, since targets
 * are looked up in it. One candidate becomes the target; several add a problem, and then, as with
 * none, the target stays empty. The include is listed in each case.
 */
#include "SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace layering {

namespace {

bool isSource(const QString &name)
{
    static const QStringList suffixes{u".h"_s, u".hpp"_s, u".cpp"_s, u".cc"_s, u".cxx"_s};
    for (const QString &suffix : suffixes) {
        if (name.endsWith(suffix))
            return true;
    }
    return false;
}

void collect(const QDir &root, const QString &relative, const QStringList &skipped,
             QStringList &out)
{
    const QDir dir(root.filePath(relative));
    // Applies to the root as well: a root that is itself a build tree yields no files.
    if (dir.exists(u"CMakeCache.txt"_s))
        return;
    // Hidden entries stay out because QDir::Hidden isn't asked for. Sorting by name keeps the
    // order of files, and so of messages, stable.
    const auto entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path =
            relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
        // Compares whole paths from the root, so skipping "build" doesn't skip "sub/build".
        if (skipped.contains(path))
            continue;
        if (entry.isDir())
            collect(root, path, skipped, out);
        else if (isSource(entry.fileName()))
            out << path;
    }
}

QList<SourceInclude> readIncludes(const QDir &root, const QString &file)
{
    // Only blanks may come before the #, so an include behind // is passed over, and so are those
    // in angle brackets.
    static const QRegularExpression directive(u"^\\s*#\\s*include\\s*\"([^\"]+)\""_s);
    QFile source(root.filePath(file));
    QList<SourceInclude> out;
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    int number = 0;
    while (!source.atEnd()) {
        const QString line = QString::fromUtf8(source.readLine());
        ++number;
        const QRegularExpressionMatch match = directive.match(line);
        if (match.hasMatch())
            out << SourceInclude{file, number, match.captured(1), {}};
    }
    return out;
}

// As the compiler looks: beside the including file, then from the root; an include folder
// the build adds is stood in for by the one file whose path ends with what is written.
QStringList candidatesFor(const SourceInclude &include, const QSet<QString> &known,
                          const QStringList &files)
{
    // From a/b/X.h, "../Y.h" gives a/Y.h. For a file at the root the joined path begins with a
    // slash and isn't known, so the second lookup, from the root, finds its neighbours.
    const QString beside =
        QDir::cleanPath(include.file.section(u'/', 0, -2) + u'/' + include.written);
    for (const QString &path : {beside, QDir::cleanPath(include.written)}) {
        if (known.contains(path))
            return {path};
    }
    QStringList matches;
    for (const QString &file : files) {
        // The added slash makes the match start at a whole path part: "Value.h" fits core/Value.h
        // but not core/MyValue.h.
        if (file.endsWith(u'/' + include.written))
            matches << file;
    }
    return matches;
}

}  // namespace

SourceTree SourceTree::scan(const QString &root, const QStringList &skipped)
{
    SourceTree tree;
    const QDir rootDir(root);
    collect(rootDir, {}, skipped, tree.files);
    const QSet<QString> known(tree.files.cbegin(), tree.files.cend());
    for (const QString &file : std::as_const(tree.files)) {
        // Taken by value because the target is filled in before the include is stored.
        for (SourceInclude include : readIncludes(rootDir, file)) {
            const QStringList candidates = candidatesFor(include, known, tree.files);
            if (candidates.size() == 1)
                include.target = candidates.first();
            if (candidates.size() > 1) {
                tree.problems << u"%1:%2: \"%3\" pode ser %4"_s.arg(include.file)
                                     .arg(include.line)
                                     .arg(include.written, candidates.join(u" ou "_s));
            }
            tree.includes << include;
        }
    }
    return tree;
}

}  // namespace layering
