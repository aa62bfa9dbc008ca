#pragma once

#include "taxrules/ScopeRecord.h"

namespace taxrules {

// The facts the overlap rules are written in, about a pair of records: C, the record being
// posted, and R, a record of the level it is compared with. A set of facts is a bit mask,
// so a rule's condition is the facts that must all hold.
using Terms = unsigned;
enum Term : Terms {
    kOther = 1u << 0,            // R's sequence differs from C's
    kSameKey = 1u << 1,          // the same NCM or product, exactly
    kValueOverlap = 1u << 2,     // the value ranges meet, bounds included
    kQuantityOverlap = 1u << 3,  // the quantity ranges meet, bounds included
    kAllAnyR = 1u << 4,          // R: "T" in its four scope flags
    kAllAnyC = 1u << 5,
    kGenericR = 1u << 6,  // R: all origins and all destinations
    kGenericC = 1u << 7,
    kROriginAll = 1u << 8,  // R's origin kind "T"
    kRDestAll = 1u << 9,
    kROriginSpecific = 1u << 10,  // R's origin kind "E"
    kRDestSpecific = 1u << 11,
    kCOriginAll = 1u << 12,
    kCDestAll = 1u << 13,
    kCOriginSpecific = 1u << 14,
    kCDestSpecific = 1u << 15,
    kCOriginNotSpecific = 1u << 16,  // any kind but "E", an empty one included
    kCDestNotSpecific = 1u << 17,
    kOriginCovered = 1u << 18,  // each origin field of R is C's or empty
    kDestCovered = 1u << 19,
    kSameOrigin = 1u << 20,  // the three origin fields equal
    kSameDest = 1u << 21,
    kSameCountryScope = 1u << 22,  // IDCSTINTERNA equal
    kStateScopeFits = 1u << 23,    // R's IDCSTINTEREST within C's ("T" takes any)
    kSameStateScope = 1u << 24,
    // One intrastate record against one valid for every destination and state: R for all
    // destinations and states with C intrastate to a specific destination, or the reverse.
    kIntrastatePair = 1u << 25,
};

// The facts every rule of a level starts from (kOther to kQuantityOverlap), cheap enough to
// sort out most records of a long list; then the facts of the scopes; then all of them.
Terms gateTerms(const ScopeRecord &posted, const ScopeRecord &other);
Terms scopeTerms(const ScopeRecord &posted, const ScopeRecord &other);
inline Terms pairTerms(const ScopeRecord &posted, const ScopeRecord &other)
{
    return gateTerms(posted, other) | scopeTerms(posted, other);
}

}  // namespace taxrules
