#pragma once

#include <QList>
#include <QMap>
#include <QStringList>

namespace layering {

// The cycles a depth-first walk meets in a directed graph (node -> the nodes it points to),
// each as the path that closes it: {"a", "b", "a"}. Every strongly connected part with a
// cycle yields at least one; each is reported once, starting at its smallest node.
QList<QStringList> findCycles(const QMap<QString, QStringList> &edges);

}  // namespace layering
