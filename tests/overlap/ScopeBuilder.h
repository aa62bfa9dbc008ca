#pragma once

#include "taxrules/ScopeRecord.h"

#include <QString>
#include <QStringList>

namespace overlaptest {

// A record for the rule tables, from its origin and destination written
// "country/state/city" ("" for all), with the scope flags derived from those fields as the
// before-post chains derive them. The setters write a flag or range as stored data may hold
// it, consistent or not.
struct Scope : taxrules::ScopeRecord
{
    Scope(QStringView origin, QStringView dest, QStringView seq)
    {
        place(origin, originCountry, originState, originCity);
        place(dest, destCountry, destState, destCity);
        sequence = seq.toString();
        originKind = originCountry.isEmpty() ? QStringLiteral("T") : QStringLiteral("E");
        destKind = destCountry.isEmpty() ? QStringLiteral("T") : QStringLiteral("E");
        stateScope = derived(originState, destState, u"E");
        countryScope = derived(originCountry, destCountry, u"N");
    }
    Scope &kinds(QStringView origin, QStringView dest)
    {
        originKind = origin.toString();
        destKind = dest.toString();
        return *this;
    }
    Scope &flags(QStringView state, QStringView country)
    {
        stateScope = state.toString();
        countryScope = country.toString();
        return *this;
    }
    Scope &values(double from, double to)
    {
        valueFrom = from;
        valueTo = to;
        return *this;
    }
    Scope &quantities(double from, double to)
    {
        quantityFrom = from;
        quantityTo = to;
        return *this;
    }
    Scope &keyed(QStringView code)
    {
        key = code.toString();
        return *this;
    }
    Scope &saved(QStringView seq)
    {
        sequence = seq.toString();
        return *this;
    }

private:
    static void place(QStringView text, QString &country, QString &state, QString &city)
    {
        const QStringList parts = text.toString().split(u'/');
        country = parts.value(0);
        state = parts.value(1);
        city = parts.value(2);
    }
    static QString derived(const QString &a, const QString &b, QStringView same)
    {
        if (a.isEmpty() || b.isEmpty())
            return QStringLiteral("T");
        return a == b ? same.toString() : QStringLiteral("I");
    }
};

// The record being posted: not saved yet, no sequence.
inline Scope posted(QStringView origin, QStringView dest)
{
    return Scope(origin, dest, u"");
}
// A record of the level as saved.
inline Scope saved(QStringView origin, QStringView dest)
{
    return Scope(origin, dest, u"1");
}

}  // namespace overlaptest
