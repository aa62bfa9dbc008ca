/*
 * Decides whether a new CFOP record would overlap an existing one, by walking the level's
 * comparison copy up to the first record with the same key and a meeting scope.
 */
#include "cfop/CfopScopes.h"

#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"

namespace cfop {

bool scopesMeet(QStringView a, QStringView b)
{
    // Thus "E" and "I" do not meet, while "T" meets either.
    return a == b || a == u"T" || b == u"T";
}

bool scopeTaken(frame::RecordSet &copy, QStringView keyField, const QString &key,
                const QString &scope)
{
    if (!copy.isActive() || copy.isEmpty())
        return false;
    const frame::Field *keyOf = keyField.isEmpty() ? nullptr : copy.fieldByName(keyField);
    const frame::Field *scopeOf = copy.fieldByName(u"IDCFOPINTEREST");
    // The field pointers are fetched once and read whichever row the cursor is on.
    for (copy.first(); !copy.eof(); copy.next()) {
        if (keyOf && keyOf->asString().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        if (scopesMeet(scopeOf->asString(), scope))
            return true;
    }
    return false;
}

}  // namespace cfop
