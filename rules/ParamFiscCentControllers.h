#pragma once

#include "cfop/CfopChecks.h"
#include "rules/LowerPages.h"
#include "rules/NcmOperations.h"
#include "rules/NewDetailMessageCheck.h"
#include "rules/PagesController.h"
#include "rules/RuleActivation.h"
#include "rules/RuleChildGridKeys.h"
#include "rules/RuleChildList.h"
#include "rules/RuleGridController.h"
#include "rules/RuleGroupEvents.h"
#include "rules/RuleListController.h"
#include "rules/RuleMessageEvents.h"
#include "rules/TaxGridController.h"
#include "rules/TaxListController.h"
#include "rules/TfrmParamFiscCent.h"
#include "rules/ToolbarController.h"
#include "taxdetail/DetailGridEditing.h"
#include "taxdetail/DetailLookups.h"
#include "taxdetail/KeyValidators.h"
#include "taxdetail/LevelController.h"
#include "taxdetail/ReferenceValidators.h"

#include <memory>
#include <vector>

// What the main screen owns besides its components: one controller per area. They go
// before the components do (members are destroyed before the form's children).
struct TfrmParamFiscCent::Controllers
{
    using Levels = std::vector<std::unique_ptr<taxdetail::LevelController>>;
    using Lookups = std::vector<std::unique_ptr<taxdetail::DetailLookups>>;
    using GridEditings = std::vector<std::unique_ptr<taxdetail::DetailGridEditing>>;

    std::unique_ptr<rules::RuleActivation> activation;
    Levels taxLevels;   // as taxdetail::levels()
    Levels cfopLevels;  // as cfop::levels()
    std::unique_ptr<rules::TaxListController> taxList;
    std::unique_ptr<rules::RuleChildList> groups;
    std::unique_ptr<rules::RuleChildList> messages;
    std::unique_ptr<rules::RuleGroupEvents> groupEvents;
    std::unique_ptr<rules::RuleMessageEvents> messageEvents;
    std::vector<std::unique_ptr<rules::RuleChildGridKeys>> childGridKeys;  // groups, messages
    std::unique_ptr<rules::NewDetailMessageCheck> detailMessageCheck;
    std::unique_ptr<rules::LowerPages> lowerPages;
    std::unique_ptr<rules::PagesController> pages;
    std::unique_ptr<rules::RuleListController> ruleList;
    std::unique_ptr<rules::RuleGridController> ruleGrid;
    std::unique_ptr<rules::TaxGridController> taxGrid;
    std::unique_ptr<rules::ToolbarController> toolbar;
    std::unique_ptr<taxdetail::ReferenceValidators> validators;
    Lookups taxLookups;                                       // per tax level
    GridEditings taxGrids;                                    // per tax level
    Lookups cfopLookups;                                      // per CFOP level
    GridEditings cfopGrids;                                   // per CFOP level
    std::unique_ptr<taxdetail::KeyValidators> keyValidators;  // the NCM's and the product's
    std::unique_ptr<rules::NcmOperations> ncmOperations;
    std::vector<std::unique_ptr<cfop::CfopChecks>> cfopChecks;  // per CFOP level
};
