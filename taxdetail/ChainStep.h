#pragma once

#include "taxdetail/LevelLayout.h"

namespace taxdetail {

// The steps a tax detail record passes before it is accepted. A level lists the ones it runs,
// in its order (TaxDetailLevels.cpp); the first that fails decides the message the user sees.
enum class ChainStep {
    CopyKeys,    // the rule and the tax of the current tax row
    ScopeFlags,  // the derived scope flags; the state flag is "T" when a state is empty
    ScopeFlagsKeepingStateFlag,  // the same, but the state flag moves only with both states
    LevelKey,                    // the NCM's or the product's own check, with the overlap scan
    FiscalCode,                  // vd_CodFiscal, mandatory
    Cst,                         // vd_CST, mandatory
    QuantityRange,               // Vd_RangeMen on both bounds, then Vd_UnidMed, mandatory
    ValueRange,                  // vd_faixa_valores
    Cfop,                        // vd_CFOP, for the taxes that carry one
    OriginScope,                 // country, state, municipality of origin, on their visible columns
    DestinationScope,
    ReferenceCodes,    // IPI framework, CEST, fiscal benefit, tax classification, optional
    CestFormat,        // the CEST with its two points
    RateDifferential,  // no rate differential within a state
    ScopeAgreement,    // vd_AbrangenciaCST, when the four scope columns show
    General,           // vd_imposto..._geral: the level's list of general checks
    StCodes,           // complement and restitution codes of the NF-e tax "05"
    EmptyFieldList,    // the names of the empty fields, for the save
};

// The general checks (vd_impostopadrao_geral and the levels' own), in their order.
enum class GeneralCheck {
    RateGiven,
    RateRange,         // 0 to 100 for a percentage
    ServerRate,        // getAliquotaCST, for the NF-e taxes "50" and "60"
    CstParameters,     // fiscal code, per-quantity rate, credit type by cdsParamCST
    ScopeConsistency,  // the scope flags against each other
    OverlapScan,       // against the comparison copy
};

// The steps a CFOP record passes before it is accepted, listed per level in its order
// (cfop/CfopLevels.cpp); the first that fails aborts the post, the record left in edit.
enum class CfopStep {
    NcmKey,            // vd_NCM_CFOP, mandatory, with the NCM's scopes (while inserting)
    ProductKey,        // vd_Produto_cfop, mandatory, with the product's scopes (while inserting)
    Cfop,              // vd_CFOP, mandatory
    DocumentModel,     // vd_DocFiscal
    Interstate,        // no rate differential within a state
    DefaultDuplicate,  // vd_cfop_jcad: the default level's scopes, while inserting
    RuleKey,           // CDREGRAFISC from the current rule
};

// What leaving a grid column checks; the levels share one table (ColumnExits.cpp).
enum class ColumnCheck {
    FiscalCode,
    Cst,
    Country,
    State,
    Municipality,
    Cfop,
    LegalFramework,
    Cest,
    FiscalBenefit,
    TaxClassification,
    RangeStart,
    RangeEnd,
    Unit,
    LevelKey,  // the NCM or the product, whatever the record set's state
};

struct ColumnExit
{
    const char16_t *field;
    LevelMask levels;
    ColumnCheck check;
    char side = 0;  // 'O' origin, 'D' destination, for the scope columns
};

}  // namespace taxdetail
