/*
 * Ties each tax detail column name to the ScopeRecord member that holds it, in one table for texts
 * and one for numbers, so that a record can be filled by looping over them.
 */
#include "taxrules/ScopeRecord.h"

namespace taxrules {

namespace {

constexpr ScopeTextField kTextFields[] = {
    {u"NRSEQDADOSFISC", &ScopeRecord::sequence},   {u"CDPAISORIG", &ScopeRecord::originCountry},
    {u"SGESTAORIG", &ScopeRecord::originState},    {u"CDMUNIORIG", &ScopeRecord::originCity},
    {u"CDPAISDEST", &ScopeRecord::destCountry},    {u"SGESTADEST", &ScopeRecord::destState},
    {u"CDMUNIDEST", &ScopeRecord::destCity},       {u"IDTIPOORIGFISC", &ScopeRecord::originKind},
    {u"IDTIPODESTFISC", &ScopeRecord::destKind},   {u"IDCSTINTEREST", &ScopeRecord::stateScope},
    {u"IDCSTINTERNA", &ScopeRecord::countryScope},
};

constexpr ScopeNumberField kNumberFields[] = {
    {u"VRINIFAIXA", &ScopeRecord::valueFrom},
    {u"VRFIMFAIXA", &ScopeRecord::valueTo},
    {u"VRRANGINI", &ScopeRecord::quantityFrom},
    {u"VRRANGFIM", &ScopeRecord::quantityTo},
};

}  // namespace

std::span<const ScopeTextField> scopeTextFields()
{
    // The span views a constant table of static storage, so it stays valid after the return and
    // nobody has to free it.
    return kTextFields;
}

std::span<const ScopeNumberField> scopeNumberFields()
{
    return kNumberFields;
}

}  // namespace taxrules
