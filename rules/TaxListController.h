#pragma once

#include "frame/widgets/ListAreaController.h"
#include "taxdetail/CodeTableCache.h"

#include <QString>

#include <array>

namespace frame {
class Messages;
class NetConnection;
class Query;
class Value;
}  // namespace frame

namespace taxdetail {
class LevelController;
}

namespace rules {

class RuleActivation;

// The taxes of the current rule (cdsImposto): the list's loads, the tax check, the saves,
// and the tax details it loads for its current tax, with the detail columns that tax uses.
class TaxListController final : public frame::ListAreaController
{
    Q_OBJECT
public:
    struct Parts
    {
        frame::ListAreaController::Parts list;  // cdsImposto, dtsImposto, dbgImposto
        frame::NetConnection *net = nullptr;
        const frame::RecordSet *rules = nullptr;  // the tax list belongs to the current rule
        frame::RecordSet *vdImposto = nullptr;    // the tax check's answers
        frame::RecordSet *itAgrupImpostos = nullptr;
        frame::Query *taxLookup = nullptr;  // qryPesqImposto
        // The code tables that come with a tax's details, while their version moves.
        std::array<frame::RecordSet *, 4> codeTables = {};
        // The tax's detail levels: default, per NCM, per product.
        std::array<taxdetail::LevelController *, 3> levels = {};
        const frame::Messages *messages = nullptr;
    };

    TaxListController(const Parts &parts, RuleActivation &activation, QObject *parent = nullptr);

    void prepareFirstActivation();  // key fields

    // getImpostos for the current rule into the list.
    void loadTaxList();
    // Loads the list again when it was loaded for another rule than the current one.
    void followRule();
    void refresh() override { loadTaxList(); }
    frame::AreaState state() const override;

    // The tax check of a new row; `required` on saving, off when leaving the code column.
    void vd_Imposto(bool required);
    // While vd_Imposto runs: the focus moves it makes are no column exits of the user's.
    bool validating() const { return m_validatingTax; }

protected:
    void stateChanged() override;

private:
    void cdsImpostoAfterInsert();
    void cdsImpostoBeforePost();
    void cdsImpostoAfterPost();  // also the after-delete step
    void cdsImpostoAfterScroll();
    void loadTaxDetails(const frame::Value &answer);  // getImpostoGeral's elements 1 to 8
    void emptyTaxDetails();
    void reloadTaxListAt(const QString &tax, const QString &origin);
    // Puts the grid on `fieldName` and shows the catalogue text of `key` (abort).
    [[noreturn]] void refuseTaxField(const QString &fieldName, const QString &key);

    Parts m_parts;
    RuleActivation &m_activation;
    taxdetail::CodeTableCache m_codeTables;  // getImpostoGeral's 4 to 7
    QString m_taxListRule;                   // the rule the list was last loaded for
    bool m_validatingTax = false;
    bool m_taxRowInserted = false;  // the post being saved is of a new tax row
};

}  // namespace rules
