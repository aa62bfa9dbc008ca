#pragma once

#include "frame/wire/Packet.h"

#include <span>

namespace frame {

class RecordSet;

// One declared field as data, so a record set's layout reads as a table.
struct FieldRow
{
    const char16_t *name;
    FieldType type;
    int size = 0;                             // strings only
    const char16_t *label = nullptr;          // null: the field name
    const char16_t *displayFormat = nullptr;  // numbers: "#,##0.0000"
    bool hidden = false;                      // declared, but shown nowhere
    int displayWidth = 0;                     // characters; 0: from the size
};

// Declares `rows` on `set`, in order, with their labels, formats, display widths and visibility.
void declareFields(RecordSet &set, std::span<const FieldRow> rows);

}  // namespace frame
