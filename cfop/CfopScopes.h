#pragma once

#include <QString>
#include <QStringView>

namespace frame {
class RecordSet;
}  // namespace frame

namespace cfop {

// Whether two state scopes of CFOP records (IDCFOPINTEREST: "E" within the state, "I"
// between states, "T" both) cover a common operation: equal, or either is "T".
bool scopesMeet(QStringView a, QStringView b);

// Whether the comparison copy of a level holds a record whose scope meets `scope`; with a
// `keyField` (CDCLASFISC, CDARVPROD) only the records whose key equals `key`, ignoring
// letter case, take part. The copy's cursor moves; it is never shown.
bool scopeTaken(frame::RecordSet &copy, QStringView keyField, const QString &key,
                const QString &scope);

}  // namespace cfop
