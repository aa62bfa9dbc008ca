#pragma once

#include <QString>

#include <functional>

namespace frame {
class Field;
class Messages;
class RecordSet;
}  // namespace frame

namespace taxdetail {

// Whether the CEST cell of the current row is the one being edited: the grid's selected
// column is CDCEST. That cell shows the plain digits, so that its editor receives them.
using CestEditedCell = std::function<bool()>;

// Attaches to the fields of a tax detail or CFOP record set what every view and entry of
// them goes through: the code tables' display and input conversions (texts from
// `catalogue`, read at each conversion, so it must outlive the set), the CEST display, the
// always empty message indicator, and the change rules that empty the destination or the
// origin group when IDTIPODESTFISC or IDTIPOORIGFISC is written. Fields the set lacks are
// left out.
void attachFieldConversions(frame::RecordSet &set, const frame::Messages &catalogue,
                            CestEditedCell cestEdited = {});

// The CEST list's display: the stored code in the mask "99.999.99", as it is stored.
void attachCestListDisplay(frame::Field &field);

// The CEST display of a detail record: empty stays empty; otherwise the code stripped of
// "/-.()," is shown in the mask "99.999.99", or plain in the edited cell.
QString cestText(const QString &stored, bool editedCell);

}  // namespace taxdetail
