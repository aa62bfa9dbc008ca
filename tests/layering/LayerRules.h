#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace layering {

// One include admitted against the direction, by file, until the include goes away.
struct AllowedInclude
{
    QString from;  // the including file, relative to the tree's root
    QString to;    // the included file, relative to the tree's root
    int line = 0;  // where the rules declare it, for the message when it is no longer needed
};

// Which folder of the tree may include which, as the rules file declares it:
//   FOLDER: FOLDERS...    the folders FOLDER's files may include besides their own (an
//                         indented line goes on with the list above it)
//   FOLDER/**: ...        FOLDER together with everything beneath it
//   skip: PATH            a path the scan leaves out
//   allow: FILE -> FILE   one include admitted against the direction
// In a list of folders, "prefix/*" stands for every declared folder under prefix and "*"
// for any folder. '#' starts a comment.
class LayerRules final
{
public:
    static LayerRules parse(const QString &text);

    // What is wrong with the rules themselves: bad lines, unknown folders, cycles.
    const QStringList &errors() const { return m_errors; }

    // The declared folder a file belongs to, or empty when none is declared for it.
    QString folderOf(const QString &file) const;
    bool mayInclude(const QString &fromFolder, const QString &toFolder) const;

    const QStringList &skipped() const { return m_skipped; }
    const QList<AllowedInclude> &allowedIncludes() const { return m_allowed; }

private:
    void parseLine(const QString &line, int number);
    void continueUses(const QString &line, int number);
    void declareFolder(const QString &name, const QStringList &uses, int number);
    void parseAllow(const QString &rest, int number);
    void checkUses();
    void checkAcyclic();
    bool usePatternMatches(const QString &pattern, const QString &folder) const;

    QMap<QString, QStringList> m_uses;  // declared folder -> its list of patterns
    QString m_lastFolder;               // the folder an indented line goes on with
    QMap<QString, int> m_lineOf;
    QSet<QString> m_recursive;
    QStringList m_skipped;
    QList<AllowedInclude> m_allowed;
    QStringList m_errors;
};

}  // namespace layering
