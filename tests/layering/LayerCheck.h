#pragma once

#include <QString>
#include <QStringList>

namespace layering {

class LayerRules;

// Everything in the tree under root that goes against the rules, one readable line each:
// the rules' own errors, files in no declared folder, includes against the direction,
// include cycles between files and admitted includes that no longer occur. Empty when the
// tree follows the rules.
QStringList checkLayers(const QString &root, const LayerRules &rules);

}  // namespace layering
