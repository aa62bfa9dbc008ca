#include "server/rulecheck/RuleCheckSteps.h"

#include <cmath>

// The checks of one tax detail record against its tax's flags, its CST parameter row and the
// permitted rates, one row per code.

namespace server::rulecheck {

namespace {

struct Subject
{
    const Detail &detail;
    const CstParam *param;  // null when the CST has no parameter row
    const ReferenceData &reference;
};

bool isOneOf(const QString &value, std::initializer_list<const char *> list)
{
    for (const char *item : list) {
        if (value == QLatin1String(item))
            return true;
    }
    return false;
}

// The CST parameters are kept per NF-e tax code; a tax without one files them by its own.
QString cstTaxCode(const Detail &d)
{
    return d.flags.nfe.isEmpty() ? d.tax : d.flags.nfe;
}

bool fiscalCodeAllowed(const CstParam &p, const QString &fiscal)
{
    if (fiscal == QLatin1String("1"))
        return p.fiscal1;
    if (fiscal == QLatin1String("2"))
        return p.fiscal2;
    if (fiscal == QLatin1String("3"))
        return p.fiscal3;
    return false;  // no fiscal code, or one that does not exist
}

// Read as the detail screen reads it: a tax whose rate is a value per quantity takes only
// the CSTs whose row has the per-quantity switch off.
bool perQuantityAllowed(const CstParam &p)
{
    return !p.perQuantity;
}

// Only PIS and COFINS rates are held against the permitted-rate table, and not for the CSTs
// that carry no rate of their own.
bool rateIsChecked(const Detail &d)
{
    return isOneOf(d.flags.nfe, {"50", "60"}) && !d.cst.isEmpty() &&
           !isOneOf(d.cst, {"05", "49", "99"});
}

// With credit (fiscal code 1) the rate itself must be permitted; otherwise the CST must have
// a permitted rate at all.
bool rateAllowed(const Subject &s)
{
    const QList<double> rates = s.reference.rates(s.detail.flags.nfe, s.detail.cst);
    if (s.detail.fiscal != QLatin1String("1"))
        return !rates.isEmpty();
    if (s.detail.rate.isNull())
        return false;
    const double rate = s.detail.rate.toDouble();
    for (double allowed : rates) {
        if (std::abs(allowed - rate) < 0.00005)
            return true;
    }
    return false;
}

struct DetailCheck
{
    int code;
    bool (*fails)(const Subject &);
};

const DetailCheck kChecks[] = {
    {3, [](const Subject &s) { return s.detail.flags.needsCst && s.detail.cst.isEmpty(); }},
    {4, [](const Subject &s) { return !s.detail.cst.isEmpty() && !s.param; }},
    {5, [](const Subject &s) { return s.param && !fiscalCodeAllowed(*s.param, s.detail.fiscal); }},
    {6,
     [](const Subject &s) {
         return s.param && s.detail.flags.perQuantity && !perQuantityAllowed(*s.param);
     }},
    {7,
     [](const Subject &s) {
         return s.param && s.param->creditType &&
                (s.detail.creditType.isEmpty() || s.detail.baseNature.isEmpty());
     }},
    {8, [](const Subject &s) { return rateIsChecked(s.detail) && !rateAllowed(s); }},
    {10,
     [](const Subject &s) {
         return s.param && s.param->revenueNature && s.detail.revenueNature.isEmpty();
     }},
    {15, [](const Subject &s) { return s.detail.hasRange && !s.detail.flags.rangeByPackaging; }},
};

}  // namespace

void checkDetail(const Detail &detail, const ReferenceData &reference, QList<RuleProblem> &out)
{
    const CstParam *param =
        detail.cst.isEmpty() ? nullptr : reference.cst(cstTaxCode(detail), detail.cst);
    const Subject subject{detail, param, reference};
    for (const DetailCheck &check : kChecks) {
        if (check.fails(subject)) {
            out.append(RuleProblem{check.code, detail.tax, detail.flags.nfe, detail.cst,
                                   detail.fiscal, detail.rate, detail.cfop, detail.level});
        }
    }
}

}  // namespace server::rulecheck
