#pragma once

#include <QString>

#include <span>

namespace taxrules {

// What the overlap rules read of one tax detail record: its scope, the derived scope flags,
// the value range and (per NCM) the quantity range, its sequence and the key of its level.
// Texts compare exactly, an empty text equalling only an empty one; an empty number is 0.
struct ScopeRecord
{
    QString sequence;  // NRSEQDADOSFISC: empty for a record not saved yet
    QString key;       // CDCLASFISC or CDARVPROD; unused by default records
    QString originCountry, originState, originCity;  // CDPAISORIG, SGESTAORIG, CDMUNIORIG
    QString destCountry, destState, destCity;        // CDPAISDEST, SGESTADEST, CDMUNIDEST
    QString originKind;                 // IDTIPOORIGFISC: "E" a specific origin, "T" all origins
    QString destKind;                   // IDTIPODESTFISC: the same for the destination
    QString stateScope;                 // IDCSTINTEREST: "T" any, "I" interstate, "E" intrastate
    QString countryScope;               // IDCSTINTERNA: "T" any, "I" international, "N" national
    double valueFrom = 0, valueTo = 0;  // VRINIFAIXA, VRFIMFAIXA
    double quantityFrom = 0, quantityTo = 0;  // VRRANGINI, VRRANGFIM (per NCM)
};

// The record's fields by their names in the tax detail layouts, so that the client's record
// sets and the server's rows fill a ScopeRecord the same way.
struct ScopeTextField
{
    const char16_t *name;
    QString ScopeRecord::*member;
};
struct ScopeNumberField
{
    const char16_t *name;
    double ScopeRecord::*member;
};
std::span<const ScopeTextField> scopeTextFields();  // the key is not among them
std::span<const ScopeNumberField> scopeNumberFields();

}  // namespace taxrules
