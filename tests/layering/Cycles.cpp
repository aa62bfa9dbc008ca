/*
 * Walks a directed graph depth first and records a cycle whenever an edge leads back to a node on
 * the current path. A node marked Done isn't entered again, so each is visited once. Start nodes
 * come in key order and neighbours are sorted, which keeps the result the same from run to run.
 */
#include "Cycles.h"

#include <QHash>

#include <algorithm>

namespace layering {

namespace {

// Rotates a closed path so it starts at its smallest node, so that the same cycle met
// from two of its nodes reads the same.
QStringList canonical(QStringList open)
{
    // The open path b, c, a turns into a, b, c and closes as a, b, c, a.
    const auto smallest = std::min_element(open.begin(), open.end());
    std::rotate(open.begin(), smallest, open.end());
    open << open.first();
    return open;
}

class CycleWalk final
{
public:
    explicit CycleWalk(const QMap<QString, QStringList> &edges) : m_edges(edges) {}

    QList<QStringList> run()
    {
        for (auto it = m_edges.cbegin(); it != m_edges.cend(); ++it) {
            if (m_state.value(it.key()) == State::Unseen)
                visit(it.key());
        }
        return m_cycles;
    }

private:
    // Unseen must stay first: m_state.value gives the zero value for a node it doesn't hold.
    enum class State { Unseen, OnPath, Done };

    void visit(const QString &node)
    {
        m_state[node] = State::OnPath;
        m_path << node;
        QStringList next = m_edges.value(node);
        next.sort();
        for (const QString &to : std::as_const(next)) {
            const State state = m_state.value(to);
            if (state == State::OnPath)
                record(to);
            else if (state == State::Unseen)
                visit(to);
        }
        m_path.removeLast();
        m_state[node] = State::Done;
    }

    void record(const QString &closing)
    {
        // With the path x, a, b and an edge back to a, only a, b is kept.
        const QStringList cycle = canonical(m_path.mid(m_path.lastIndexOf(closing)));
        if (!m_cycles.contains(cycle))
            m_cycles << cycle;
    }

    const QMap<QString, QStringList> &m_edges;
    QHash<QString, State> m_state;
    QStringList m_path;
    QList<QStringList> m_cycles;
};

}  // namespace

QList<QStringList> findCycles(const QMap<QString, QStringList> &edges)
{
    return CycleWalk(edges).run();
}

}  // namespace layering
