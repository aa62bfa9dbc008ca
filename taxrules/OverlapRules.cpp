#include "taxrules/OverlapRules.h"

namespace taxrules {

namespace {

constexpr const char16_t *kPlain = u"_JCAD";
constexpr const char16_t *kSpecificDest = u"_JCAD_Especifico";
constexpr const char16_t *kSpecificOrigin = u"_JCAD_Especifico_Origem";
constexpr const char16_t *kAllDests = u"_JCAD_Todos";
constexpr const char16_t *kAllOrigins = u"_JCAD_Todos_Origem";

constexpr Terms kAlways = 0;
constexpr Terms kOriginAllR = kROriginAll | kDestCovered;  // A3
constexpr Terms kDestAllR = kRDestAll | kOriginCovered;    // A4
constexpr Terms kOriginAllC = kCOriginAll | kDestCovered;  // A5
constexpr Terms kDestAllC = kCDestAll | kOriginCovered;    // A6
// Q and S of stage B: the same national flag, and the state flags' fit.
constexpr Terms kQ = kSameCountryScope;
constexpr Terms kQS = kSameCountryScope | kStateScopeFits;

constexpr OverlapRule kStageADefault[] = {
    {"A1", kAlways, kAllAnyR, kPlain},    {"A2", kAlways, kAllAnyC, kSpecificDest},
    {"A3", kAlways, kOriginAllR, kPlain}, {"A4", kAlways, kDestAllR, kPlain},
    {"A5", kAlways, kOriginAllC, kPlain}, {"A6", kAlways, kDestAllC, kPlain},
};

constexpr OverlapRule kStageANcm[] = {
    {"A1", kAlways, kAllAnyR, kPlain},    {"A2", kAlways, kAllAnyC, kPlain},
    {"A3", kAlways, kOriginAllR, kPlain}, {"A4", kAlways, kDestAllR, kPlain},
    {"A5", kAlways, kOriginAllC, kPlain}, {"A6", kAlways, kDestAllC, kPlain},
};

// For all destinations the product level knows only the intrastate pair (A4p), and it
// has no rule for a posted record valid for all destinations (A6).
constexpr OverlapRule kStageAProduct[] = {
    {"A1", kAlways, kAllAnyR, kPlain},
    {"A2", kAlways, kAllAnyC, kSpecificDest},
    {"A3", kAlways, kOriginAllR, kPlain},
    {"A4p", kAlways, kOriginCovered | kIntrastatePair, kPlain},
    {"A5", kAlways, kOriginAllC, kSpecificDest},
};

// A generic record on either side decides the pair alone; otherwise the default level names
// the kind of the other record.
constexpr OverlapRule kStageBDefault[] = {
    {"B1", kGenericC, kQ | kSameStateScope, kPlain, true},
    {"B2", kGenericR, kQ | kSameStateScope, kPlain, true},
    {"B3a", kCDestNotSpecific, kQS | kSameOrigin | kRDestSpecific, kSpecificDest},
    {"B3b", kCDestNotSpecific, kQS | kSameOrigin, kPlain},
    {"B3c", kCDestSpecific, kQS | kSameOrigin | kRDestAll, kAllDests},
    {"B3d", kCDestSpecific, kQS | kSameOrigin | kSameDest, kPlain},
    {"B3e", kCOriginNotSpecific, kQS | kSameDest | kROriginSpecific, kSpecificOrigin},
    {"B3f", kCOriginNotSpecific, kQS | kSameDest, kPlain},
    {"B3g", kCOriginSpecific, kQS | kSameDest | kROriginAll, kAllOrigins},
    {"B3h", kCOriginSpecific, kQS | kSameOrigin | kSameDest, kPlain},
};

// The NCM and product levels: the same list, with no guard around the generic rules.
constexpr OverlapRule kStageBKeyed[] = {
    {"B1", kAlways, kGenericR | kQ | kSameStateScope, kPlain},
    {"B2", kAlways, kGenericC | kQ | kSameStateScope, kPlain},
    {"B3", kCDestNotSpecific, kQS | kSameOrigin, kPlain},
    {"B4", kCDestSpecific, kQS | kSameOrigin | kSameDest, kPlain},
    {"B5", kCDestSpecific, kQS | kSameOrigin | kRDestAll, kAllDests},
    {"B6", kCOriginNotSpecific, kQS | kSameDest, kPlain},
    {"B7", kCOriginSpecific, kQS | kSameOrigin | kSameDest, kPlain},
    {"B8", kCOriginSpecific, kQS | kSameDest | kROriginAll, kAllOrigins},
};

constexpr Terms kDifferentOverlapping = kOther | kValueOverlap;

constexpr OverlapRules kLevels[] = {
    {OverlapLevel::Default, u"ImpPadrao", kDifferentOverlapping, kStageADefault, kStageBDefault},
    {OverlapLevel::Ncm, u"NCM", kDifferentOverlapping | kSameKey | kQuantityOverlap, kStageANcm,
     kStageBKeyed},
    {OverlapLevel::Product, u"Produto", kDifferentOverlapping | kSameKey, kStageAProduct,
     kStageBKeyed},
};

}  // namespace

const OverlapRules &overlapRules(OverlapLevel level)
{
    return kLevels[static_cast<int>(level)];
}

QString overlapMessageKey(const OverlapRules &rules, const OverlapRule &rule)
{
    return QString::fromUtf16(rules.messagePrefix) + QString::fromUtf16(rule.messageSuffix);
}

}  // namespace taxrules
