/*
 * Scans a source tree and holds its files and includes against the layer rules, gathering one
 * message per problem. Checker starts with the problems that the rules and the scan already found,
 * then checks folders, include directions, cycles and the admitted exceptions. The order matters:
 * the direction checks fill m_used, which the last check reads to find exceptions that no include
 * used.
 */
#include "LayerCheck.h"

#include "Cycles.h"
#include "LayerRules.h"
#include "SourceTree.h"

#include <QMap>
#include <QSet>

using namespace Qt::StringLiterals;

namespace layering {

namespace {

class Checker final
{
public:
    Checker(const LayerRules &rules, const SourceTree &tree) : m_rules(rules), m_tree(tree) {}

    QStringList run()
    {
        m_problems << m_rules.errors() << m_tree.problems;
        checkFolders();
        for (const SourceInclude &include : m_tree.includes)
            checkDirection(include);
        checkCycles();
        checkAllowedStillNeeded();
        return m_problems;
    }

private:
    void checkFolders()
    {
        for (const QString &file : m_tree.files) {
            if (m_rules.folderOf(file).isEmpty())
                m_problems << u"%1: a pasta não tem camada declarada"_s.arg(file);
        }
    }

    void checkDirection(const SourceInclude &include)
    {
        // With no target in the tree there is no folder to judge.
        if (include.target.isEmpty())
            return;
        const QString from = m_rules.folderOf(include.file);
        const QString to = m_rules.folderOf(include.target);
        // A file without a declared folder is already reported by checkFolders, so its includes
        // add no further messages.
        if (from.isEmpty() || to.isEmpty() || m_rules.mayInclude(from, to))
            return;
        if (isAllowed(include))
            return;
        m_problems << u"%1:%2: %3 não pode incluir %4, de %5"_s.arg(include.file)
                          .arg(include.line)
                          .arg(from, include.target, to);
    }

    bool isAllowed(const SourceInclude &include)
    {
        for (const AllowedInclude &allowed : m_rules.allowedIncludes()) {
            if (allowed.from == include.file && allowed.to == include.target) {
                // Reached only once mayInclude has refused the pair, so an exception for an
                // include the rules permit anyway is never marked and gets reported as no longer
                // needed.
                m_used.insert(allowed.line);
                return true;
            }
        }
        return false;
    }

    void checkCycles()
    {
        // Works on files, not folders, so cycles inside one folder count too. Admitted includes
        // are also edges here: an exception lifts the direction rule, not the ban on cycles.
        QMap<QString, QStringList> edges;
        for (const SourceInclude &include : m_tree.includes) {
            if (!include.target.isEmpty())
                edges[include.file] << include.target;
        }
        for (const QStringList &cycle : findCycles(edges))
            m_problems << u"ciclo de includes: "_s + cycle.join(u" -> "_s);
    }

    void checkAllowedStillNeeded()
    {
        for (const AllowedInclude &allowed : m_rules.allowedIncludes()) {
            if (!m_used.contains(allowed.line)) {
                m_problems << u"linha %1: %2 não inclui mais %3 contra a direção; "
                              u"retire a exceção"_s.arg(allowed.line)
                                  .arg(allowed.from, allowed.to);
            }
        }
    }

    const LayerRules &m_rules;
    const SourceTree &m_tree;
    // Rule lines of the exceptions in use; a line declares at most one, so its number identifies
    // it.
    QSet<int> m_used;
    QStringList m_problems;
};

}  // namespace

QStringList checkLayers(const QString &root, const LayerRules &rules)
{
    const SourceTree tree = SourceTree::scan(root, rules.skipped());
    return Checker(rules, tree).run();
}

}  // namespace layering
