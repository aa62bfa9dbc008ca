#pragma once

#include <QStringView>

namespace frame {
class RecordSet;
}  // namespace frame

namespace taxdetail {

// The rate differential applies only between states. When the current row of `records`
// is an operation within one state (`scopeField` holds "E": IDCSTINTEREST of a tax detail,
// IDCFOPINTEREST of a CFOP record) and either flag of the differential (IDDIFEALIQ,
// IDDIFALIQCUSPR) is ticked, both flags are unticked and the answer is true: the caller
// refuses the record with "Dif_Aliq_Interestadual", leaving it in edit with the flags
// cleared.
bool clearsRateDifferentialWithinState(frame::RecordSet &records, QStringView scopeField);

}  // namespace taxdetail
