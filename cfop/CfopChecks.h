#pragma once

#include "taxdetail/ChainStep.h"
#include "taxdetail/KeyLookups.h"

#include <QString>
#include <QStringView>

namespace frame {
class DbGrid;
class Messages;
class Query;
class RecordSet;
}  // namespace frame

namespace taxdetail {
struct LevelDesc;
class ReferenceValidators;
}  // namespace taxdetail

namespace cfop {

// The checks a CFOP record of one level passes: the before-post chain of its record set
// (cdsPadraoCFOP, cdsNCMCFOP, cdsCFOP) in the order its descriptor lists, and the checks
// its grid runs when the user leaves a column (dbgPadraoCFOP, dbgNCMCFOP, dbgCFOP). A
// failing check shows its catalogue message, puts the focus on the field it checks and
// aborts (MensErro with abort); the record stays in edit with what the steps before it
// wrote.
//
// The grid's column exit is hooked here; whoever handles the grid's columns may also call
// columnExit() for the column the grid has selected, or columnExit(field) for a named one:
//   CDFISCOPER    vd_CFOP, not required (in edit or insert)
//   CDMODDOCFISC  vd_DocFiscal (in edit or insert; the column is not shown)
//   CDCLASFISC    vd_NCM_CFOP, not required (acts only while inserting)
//   CDARVPROD     vd_Produto_cfop, not required (acts only while inserting)
// Any other column, or a field the level lacks, checks nothing.
class CfopChecks final
{
public:
    struct Parts
    {
        frame::RecordSet *set = nullptr;                       // the level's records
        frame::RecordSet *aux = nullptr;                       // its comparison copy
        frame::DbGrid *grid = nullptr;                         // its grid
        const frame::RecordSet *rule = nullptr;                // cdsRegra, at the current rule
        const frame::Messages *messages = nullptr;             // the screen's catalogue
        taxdetail::ReferenceValidators *validators = nullptr;  // vd_CFOP, vd_DocFiscal
        taxdetail::NcmLookup ncm;                              // the NCM level's key
        frame::Query *productQuery = nullptr;                  // qryProduto, the product's key
    };

    CfopChecks(const taxdetail::LevelDesc &desc, const Parts &parts);

    // The before-post event of the level's record set.
    void beforePost();
    // Leaving the column the grid has selected; leaving the column of `fieldName`.
    void columnExit();
    void columnExit(QStringView fieldName);

    // The validators, each on the level's current record.
    void vd_CFOP(bool required);
    void vd_DocFiscal();
    void vd_NCM_CFOP(bool required);
    void vd_Produto_cfop(bool required);
    void vd_cfop_jcad();
    void checkInterstate();

private:
    void run(taxdetail::CfopStep step, bool required);
    // The scope of the record being inserted against the copy's records of its key.
    void checkScopeTaken(QStringView keyField, const QString &messageKey);
    [[noreturn]] void refuse(QStringView fieldName, const QString &messageKey) const;
    bool editing() const;
    bool inserting() const;

    const taxdetail::LevelDesc &m_desc;
    Parts m_parts;
    bool m_running = false;  // a check runs: its focus moves are no column exits of the user's
};

}  // namespace cfop
