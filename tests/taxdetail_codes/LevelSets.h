/*
 * Gives the grid and conversion tests their message catalogue and filled record sets. levelSet
 * declares a level's fields, turns the given values into a data packet and loads it, so a test
 * names only the fields it cares about.
 */
#pragma once

#include "cfop/CfopLevels.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "taxdetail/TaxDetailLevels.h"

#include <QHash>

#include <memory>
#include <vector>

namespace codetests {

// Loaded on first use and then shared, so the address passed to controllers and lookups stays
// valid until the program ends.
inline const frame::Messages &catalogue()
{
    static const frame::Messages messages(QStringLiteral(":/messages/VTR80900.msg"));
    return messages;
}

// The six detail levels, tax details first.
inline std::vector<const taxdetail::LevelDesc *> allLevels()
{
    std::vector<const taxdetail::LevelDesc *> result;
    for (const auto &level : taxdetail::levels())
        result.push_back(&level);
    for (const auto &level : cfop::levels())
        result.push_back(&level);
    return result;
}

// A level's record set with its layout, holding `rows` (field -> value; others null).
inline std::unique_ptr<frame::RecordSet> levelSet(const taxdetail::LevelDesc &level,
                                                  const QList<QHash<QString, QVariant>> &rows)
{
    auto set = std::make_unique<frame::RecordSet>(QString::fromLatin1(level.recordSet));
    taxdetail::declareLevelFields(*set, level.fields, level.level, level.fixedMasks);
    // Values in a packet row are matched to fields by position, so both loops walk set->fields()
    // in the same order.
    frame::DataPacket packet;
    for (const frame::Field *field : set->fields())
        packet.fields << field->def();
    for (const auto &values : rows) {
        frame::Row row;
        for (const frame::Field *field : set->fields())
            row << values.value(field->fieldName());
        packet.rows << row;
    }
    set->loadPacket(packet);
    return set;
}

}  // namespace codetests
