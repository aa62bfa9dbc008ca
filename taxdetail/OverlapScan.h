#pragma once

#include "taxdetail/LevelDesc.h"

#include <QStringView>

#include <functional>

namespace frame {
class Messages;
class RecordSet;
}  // namespace frame

namespace taxdetail {

// Moves the input focus to a field of the level's grid (its column selected). The chain
// that calls the scan passes its own, so the column exits it guards stay guarded.
using FocusField = std::function<void(QStringView fieldName)>;

// Scans the level's comparison copy for a record whose scope overlaps the level's current
// record (the one being posted, read from its edit buffer and never changed). At the NCM
// and product levels the copy is first narrowed to the record's key with the copy's own
// filter, which is switched off again however the scan ends.
//
// On a collision the focus goes to the level's field for it (CDFISCAL, CDCLASFISC or
// CDARVPROD) when `focus` is given, the copy stays positioned at the colliding record, and
// the rule's catalogue text is shown through MensErro, which aborts (frame::SilentAbort).
// `messages` is the main screen's catalogue (its msgPadrao). With no collision it returns.
void scanOverlap(const LevelDesc &desc, frame::RecordSet &level, frame::RecordSet &copy,
                 const frame::Messages &messages, const FocusField &focus = {});

// The field that takes the focus when the level's scan finds a collision.
QStringView overlapFocusField(Level level);

}  // namespace taxdetail
