/*
 * Turns the text of a rules file into folder declarations, and answers which folder a file belongs
 * to and whether one folder may include another. Parsing goes line by line, with m_lastFolder
 * carrying the folder an indented line extends. A bad line adds an error and reading goes on. Use
 * lists and cycles are checked after the last line, so a folder may be named before it is
 * declared.
 */
#include "LayerRules.h"

#include "Cycles.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace layering {

namespace {

const QString kRecursive = u"/**"_s;

QString withoutComment(const QString &line)
{
    const qsizetype hash = line.indexOf(u'#');
    return (hash < 0 ? line : line.left(hash)).trimmed();
}

QStringList words(const QString &text)
{
    static const QRegularExpression space(u"\\s+"_s);
    return text.split(space, Qt::SkipEmptyParts);
}

}  // namespace

LayerRules LayerRules::parse(const QString &text)
{
    LayerRules rules;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &raw = lines.at(i);
        const bool indented = raw.startsWith(u' ') || raw.startsWith(u'\t');
        // An indented line holding only blanks or a comment goes to parseLine as an empty line,
        // and so ends the list above it.
        if (indented && !withoutComment(raw).isEmpty())
            rules.continueUses(withoutComment(raw), int(i + 1));
        else
            rules.parseLine(withoutComment(raw), int(i + 1));
    }
    rules.checkUses();
    rules.checkAcyclic();
    return rules;
}

void LayerRules::continueUses(const QString &line, int number)
{
    if (m_lastFolder.isEmpty()) {
        m_errors << u"linha %1: linha recuada sem uma pasta declarada logo acima"_s.arg(number);
        return;
    }
    m_uses[m_lastFolder] << words(line);
}

void LayerRules::parseLine(const QString &line, int number)
{
    // A line that isn't a continuation closes the current list, and only a successful
    // declareFolder opens a new one. An indented line after a blank, skip or allow line is
    // therefore an error.
    m_lastFolder.clear();
    if (line.isEmpty())
        return;
    const qsizetype colon = line.indexOf(u':');
    // Refuses a missing colon (-1) as well as an empty name before it (0).
    if (colon <= 0) {
        m_errors << u"linha %1: esperado \"PASTA: PASTAS...\", encontrado \"%2\""_s.arg(number).arg(
            line);
        return;
    }
    const QString key = line.left(colon).trimmed();
    const QString rest = line.mid(colon + 1);
    if (key == u"skip"_s) {
        // Trailing slashes go because the scan compares paths without them: "build/" is kept as
        // "build".
        for (const QString &path : words(rest))
            m_skipped << QString(path).remove(QRegularExpression(u"/+$"_s));
    } else if (key == u"allow"_s) {
        parseAllow(rest, number);
    } else {
        declareFolder(key, words(rest), number);
    }
}

void LayerRules::declareFolder(const QString &name, const QStringList &uses, int number)
{
    QString folder = name;
    const bool recursive = folder.endsWith(kRecursive);
    if (recursive)
        folder.chop(kRecursive.size());
    if (folder.isEmpty() || folder.contains(u'*') || words(folder).size() != 1) {
        m_errors << u"linha %1: nome de pasta inválido \"%2\""_s.arg(number).arg(name);
        return;
    }
    // The first declaration stands. Returning before m_lastFolder is set means that lines indented
    // under the duplicate don't extend the first one's list.
    if (m_uses.contains(folder)) {
        m_errors
            << u"linha %1: a pasta %2 já foi declarada na linha %3"_s.arg(number).arg(folder).arg(
                   m_lineOf.value(folder));
        return;
    }
    m_uses.insert(folder, uses);
    m_lineOf.insert(folder, number);
    m_lastFolder = folder;
    if (recursive)
        m_recursive.insert(folder);
}

void LayerRules::parseAllow(const QString &rest, int number)
{
    const QStringList sides = rest.split(u"->"_s);
    if (sides.size() != 2 || words(sides.at(0)).size() != 1 || words(sides.at(1)).size() != 1) {
        m_errors << u"linha %1: esperado \"allow: ARQUIVO -> ARQUIVO\""_s.arg(number);
        return;
    }
    m_allowed << AllowedInclude{sides.at(0).trimmed(), sides.at(1).trimmed(), number};
}

void LayerRules::checkUses()
{
    for (auto it = m_uses.cbegin(); it != m_uses.cend(); ++it) {
        for (const QString &pattern : it.value()) {
            bool known = pattern == u"*"_s;
            for (auto other = m_uses.cbegin(); !known && other != m_uses.cend(); ++other)
                known = usePatternMatches(pattern, other.key());
            if (!known) {
                m_errors << u"linha %1: %2 usa %3, que não foi declarada"_s
                                .arg(m_lineOf.value(it.key()))
                                .arg(it.key(), pattern);
            }
        }
    }
}

// A folder that may include anything ("*") stands beside the layers, not in them: tests and
// benchmarks may use each other's helpers, and a cycle of their files is still reported.
void LayerRules::checkAcyclic()
{
    QMap<QString, QStringList> edges;
    for (auto from = m_uses.cbegin(); from != m_uses.cend(); ++from) {
        if (from.value().contains(u"*"_s))
            continue;
        for (auto to = m_uses.cbegin(); to != m_uses.cend(); ++to) {
            // A folder may always include itself, so without the key comparison each one here
            // would count as a cycle.
            if (from.key() != to.key() && mayInclude(from.key(), to.key()))
                edges[from.key()] << to.key();
        }
    }
    const QList<QStringList> cycles = findCycles(edges);
    for (const QStringList &cycle : cycles)
        m_errors << u"as regras permitem um ciclo entre pastas: "_s + cycle.join(u" -> "_s);
}

QString LayerRules::folderOf(const QString &file) const
{
    QString dir = file.section(u'/', 0, -2);
    if (m_uses.contains(dir))
        return dir;
    while (!dir.isEmpty()) {
        if (m_recursive.contains(dir))
            return dir;
        dir = dir.section(u'/', 0, -2);
    }
    return {};
}

bool LayerRules::mayInclude(const QString &fromFolder, const QString &toFolder) const
{
    if (fromFolder == toFolder)
        return true;
    // An undeclared folder has no patterns, so it may include nothing but itself.
    for (const QString &pattern : m_uses.value(fromFolder)) {
        if (usePatternMatches(pattern, toFolder))
            return true;
    }
    return false;
}

bool LayerRules::usePatternMatches(const QString &pattern, const QString &folder) const
{
    if (pattern == u"*"_s)
        return true;
    if (pattern.endsWith(u"/*"_s))
        return folder.startsWith(pattern.chopped(1));
    return pattern == folder;
}

}  // namespace layering
