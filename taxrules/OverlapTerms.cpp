/*
 * Turns a pair of scope records into the bits that the overlap rules test. gateTerms gives the
 * sequence, key and range facts, and scopeTerms joins kinds, places and scopes. In the helpers c
 * is the posted record and r the other one; swapping them changes the result, since coverage and
 * the state scope fit work in one direction.
 */
#include "taxrules/OverlapTerms.h"

namespace taxrules {

namespace {

const QString kAny = QStringLiteral("T");
const QString kSpecific = QStringLiteral("E");
// Same letter as kSpecific, but compared with a state scope and not with an origin or destination
// kind.
const QString kIntrastate = QStringLiteral("E");

Terms when(bool holds, Terms term)
{
    return holds ? term : 0;
}

bool rangesMeet(double fromC, double toC, double fromR, double toR)
{
    // Both ends count, so 0 to 100 and 100 to 200 meet at 100. Each range is expected to run from
    // low to high.
    return toC >= fromR && fromC <= toR;
}

bool allAny(const ScopeRecord &x)
{
    return x.stateScope == kAny && x.countryScope == kAny && x.destKind == kAny &&
           x.originKind == kAny;
}

bool generic(const ScopeRecord &x)
{
    return x.destKind == kAny && x.originKind == kAny;
}

bool coveredBy(const QString &valueR, const QString &valueC)
{
    // An empty place in R covers whatever C has, but an empty place in C is covered only by an
    // empty one in R. R with a state and no city thus covers C with that state and a city, not the
    // reverse.
    return valueR == valueC || valueR.isEmpty();
}

bool originCovered(const ScopeRecord &c, const ScopeRecord &r)
{
    return coveredBy(r.originState, c.originState) && coveredBy(r.originCountry, c.originCountry) &&
           coveredBy(r.originCity, c.originCity);
}

bool destCovered(const ScopeRecord &c, const ScopeRecord &r)
{
    return coveredBy(r.destState, c.destState) && coveredBy(r.destCountry, c.destCountry) &&
           coveredBy(r.destCity, c.destCity);
}

bool sameOrigin(const ScopeRecord &c, const ScopeRecord &r)
{
    // Stricter than originCovered: an empty part matches only another empty part.
    return r.originCountry == c.originCountry && r.originState == c.originState &&
           r.originCity == c.originCity;
}

bool sameDest(const ScopeRecord &c, const ScopeRecord &r)
{
    return r.destCountry == c.destCountry && r.destState == c.destState && r.destCity == c.destCity;
}

// "T" in C takes any R; "E" or "I" in C takes R's "T" or the same; anything else only
// the same.
bool stateScopeFits(const ScopeRecord &c, const ScopeRecord &r)
{
    if (c.stateScope == kAny)
        return true;
    if (c.stateScope == u"E" || c.stateScope == u"I")
        return r.stateScope == kAny || r.stateScope == c.stateScope;
    return r.stateScope == c.stateScope;
}

// scopes() calls this both ways round, so kIntrastatePair does not depend on which record was
// posted.
bool everywhereAgainstIntrastate(const ScopeRecord &all, const ScopeRecord &intrastate)
{
    return all.destKind == kAny && all.stateScope == kAny && intrastate.destKind == kSpecific &&
           intrastate.stateScope == kIntrastate;
}

// A kind that is neither "T" nor "E", such as an empty one, sets no bit for r and only the
// NotSpecific bit for c.
Terms kinds(const ScopeRecord &c, const ScopeRecord &r)
{
    return when(r.originKind == kAny, kROriginAll) | when(r.destKind == kAny, kRDestAll) |
           when(r.originKind == kSpecific, kROriginSpecific) |
           when(r.destKind == kSpecific, kRDestSpecific) | when(c.originKind == kAny, kCOriginAll) |
           when(c.destKind == kAny, kCDestAll) | when(c.originKind == kSpecific, kCOriginSpecific) |
           when(c.destKind == kSpecific, kCDestSpecific) |
           when(c.originKind != kSpecific, kCOriginNotSpecific) |
           when(c.destKind != kSpecific, kCDestNotSpecific);
}

Terms places(const ScopeRecord &c, const ScopeRecord &r)
{
    return when(originCovered(c, r), kOriginCovered) | when(destCovered(c, r), kDestCovered) |
           when(sameOrigin(c, r), kSameOrigin) | when(sameDest(c, r), kSameDest);
}

Terms scopes(const ScopeRecord &c, const ScopeRecord &r)
{
    return when(allAny(r), kAllAnyR) | when(allAny(c), kAllAnyC) | when(generic(r), kGenericR) |
           when(generic(c), kGenericC) | when(r.countryScope == c.countryScope, kSameCountryScope) |
           when(stateScopeFits(c, r), kStateScopeFits) |
           when(r.stateScope == c.stateScope, kSameStateScope) |
           when(everywhereAgainstIntrastate(r, c) || everywhereAgainstIntrastate(c, r),
                kIntrastatePair);
}

}  // namespace

Terms gateTerms(const ScopeRecord &posted, const ScopeRecord &other)
{
    const ScopeRecord &c = posted;
    const ScopeRecord &r = other;
    // Every level requires kOther, so a record with the posted one's sequence stops at the gate.
    // kQuantityOverlap is worked out for all levels but required by NCM alone.
    return when(r.sequence != c.sequence, kOther) | when(r.key == c.key, kSameKey) |
           when(rangesMeet(c.valueFrom, c.valueTo, r.valueFrom, r.valueTo), kValueOverlap) |
           when(rangesMeet(c.quantityFrom, c.quantityTo, r.quantityFrom, r.quantityTo),
                kQuantityOverlap);
}

Terms scopeTerms(const ScopeRecord &posted, const ScopeRecord &other)
{
    return kinds(posted, other) | places(posted, other) | scopes(posted, other);
}

}  // namespace taxrules
