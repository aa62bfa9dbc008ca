#pragma once

#include "frame/widgets/ListAreaController.h"

#include <QString>

#include <array>

namespace frame {
class Messages;
class NetConnection;
class PagedLoad;
}  // namespace frame

namespace rules {

class PagesController;
class RuleActivation;

// The rule list (cdsRegra on dbgPadrao): a new rule's code, the checks before a rule is
// saved or deleted, the saves, and the loads of the rule filter's confirmation.
class RuleListController final : public frame::ListAreaController
{
    Q_OBJECT
public:
    struct Parts
    {
        frame::ListAreaController::Parts list;  // cdsRegra, dtsPadrao, dbgPadrao
        frame::NetConnection *net = nullptr;
        frame::RecordSet *vdRegra = nullptr;          // a typed code's uniqueness check
        frame::RecordSet *vdAgrupImpostos = nullptr;  // a typed tax group's lookup
        frame::RecordSet *vinculoFiscal = nullptr;    // the bindings that stop a delete
        // The lists of the rule that keep it from being deleted while they have rows.
        std::array<const frame::RecordSet *, 5> dependants = {};
        // What the filter's confirmation loads besides the rules.
        frame::RecordSet *parametros = nullptr;
        frame::RecordSet *cadastroCFOP = nullptr;
        frame::RecordSet *paramCST = nullptr;
        const frame::Messages *messages = nullptr;
    };

    RuleListController(const Parts &parts, RuleActivation &activation, PagesController &pages,
                       QObject *parent = nullptr);

    void prepareFirstActivation();  // the validity's mask, key fields

    // The rule filter's confirmation: the shared tables and the rules having `taxCode`
    // (all rules when empty), with the tax list shown.
    void loadFiltered(const QString &taxCode);

    // Checks of the rule being written; `required` on saving, off when leaving a column.
    void vd_Regra(bool required);
    void vd_nmRegra();
    void vd_AgrupImpostos(bool required);
    void vd_Validade(bool required);
    // While a refused check moves the grid onto its field: no column exit is checked.
    bool focusingField() const { return m_focusingRuleField; }

    frame::AreaState state() const override;
    void insert() override;   // shows the tax list first
    void refresh() override;  // the filter's confirmation again, as the user last made it

protected:
    bool asksToCancel(bool editing) const override;
    void stateChanged() override;

private:
    void cdsRegraNewRecord();
    void cdsRegraAfterInsert();
    void cdsRegraBeforeEdit();
    void cdsRegraBeforePost();
    void cdsRegraAfterPost();
    void cdsRegraBeforeDelete();
    void cdsRegraAfterDelete();
    // Puts the grid on `fieldName` and shows the catalogue text of `key` (abort).
    [[noreturn]] void refuseRuleField(const QString &fieldName, const QString &key);

    Parts m_parts;
    RuleActivation &m_activation;
    PagesController &m_pages;
    QString m_grupoFiscalAntes;  // IDUTGRUPOFISCAL as stored when the edit began
    bool m_focusingRuleField = false;
    frame::PagedLoad *m_ruleLoad;  // the rule list, a page at a time (owned as a child)
};

}  // namespace rules
