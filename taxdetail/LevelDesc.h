#pragma once

#include "taxdetail/ChainStep.h"
#include "taxdetail/LevelLayout.h"

#include <span>

namespace taxdetail {

// In a load's argument list: the literal "T" ("all") instead of a field of the owner.
inline constexpr const char16_t *kAll = nullptr;

// A value a new record starts with; a null value is the owner's field of the same name.
struct NewValue
{
    const char16_t *field;
    const char16_t *value;
};
inline constexpr const char16_t *kFromOwner = nullptr;

// How a level's accepted records, and the messages edited for the current one, reach the
// server (LevelSave).
struct SaveDesc
{
    const char *method = nullptr;   // none: the level's saves are made elsewhere
    bool sendsEmptyFields = false;  // the NCM save's second argument
    const char *messageMethod = nullptr;
    // The message save's arguments after its delta: fields of the detail record, in call
    // order; NRSEQDADOSFISC stands for the detail's key.
    std::span<const char16_t *const> messageArgs = {};
    // When only the messages were saved, the refresh action runs before the status refresh
    // (after it otherwise).
    bool refreshBeforeStatus = false;
    // The record save answers the saved row's key (NRSEQDADOSFISC), which the message save
    // passes and the reload returns to. A CFOP record is known by its fields instead.
    bool keyed = true;
    // After a record save, the state change runs before the status refresh (after it
    // otherwise).
    bool stateChangeBeforeStatus = false;
    // The message rows are emptied once they went to the server with the record.
    bool emptiesMessagesWithRecord = false;
};

// One level of a rule's tax details or CFOPs. The three levels of each share one
// implementation (LevelController); what sets a level apart is written here.
struct LevelDesc
{
    Level level;
    // Its components, by name.
    const char *recordSet;   // "cdsImpostoPadrao"
    const char *aux;         // comparison copy: the level as last loaded or saved
    const char *dataSource;  // "dtsImpostoPadrao"
    const char *grid;        // "dbgImpostoPadrao"
    const char *page;        // its sub-page
    const char16_t *caption;
    const char *menuItem;  // the menu item that shows the page (its text is the caption)
    // What dbtNome shows while the page is visible: a field of the level, or of the level's
    // owner (the current tax) when `nameOfOwner`.
    const char16_t *nameField;
    bool nameOfOwner = false;
    // The load, with its arguments: fields of the owner's current row, and kAll.
    const char *loadMethod;
    std::span<const char16_t *const> loadArgs;
    std::span<const char16_t *const> keyFields;  // tag 1, set on the first activation
    // The scope code the user types, whose edit mask is the host's DBPict picture.
    const char16_t *pictureField = nullptr;
    int pictureKind = 0;
    // Layout.
    std::span<const LevelField> fields;
    std::span<const FieldMask> fixedMasks = {};  // edit masks that are not from DBPict
    std::span<const LevelColumn> columns;
    // A new record: its values, written in this order, and the column the cursor goes to.
    std::span<const NewValue> newValues;
    const char16_t *firstField;
    // A new row nobody touched stays when the focus leaves the grid (dropped otherwise).
    bool keepsUntouchedRowOnExit = false;
    // What the toolbar does differently on the level.
    bool ncmOperations = false;  // "Operação por NCM" applies to it
    bool cancelAsksOnlyWhileEditing = false;
    bool refreshAfterCancel = false;
    // IDCONSMVAPMC and IDCONSCOMPBCPMC offer their picker only on a row whose base is the
    // PMC; the cancel action sets that for the row it leaves current.
    bool pmcColumns = false;
    // Tax details: the steps of the before-post chain and the general checks of its
    // ChainStep::General, each in the level's order (none: the level has no chain here).
    std::span<const ChainStep> beforePost = {};
    std::span<const GeneralCheck> generalChecks = {};
    // CFOP records: the steps of the before-post chain, in the level's order.
    std::span<const CfopStep> cfopBeforePost = {};
    SaveDesc save = {};
};

}  // namespace taxdetail
