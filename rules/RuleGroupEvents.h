#pragma once

#include <QString>

namespace frame {
class DataSource;
class DbGrid;
class Messages;
class Query;
class RecordSet;
}  // namespace frame

namespace rules {

// What the fiscal groups of a rule (cdsGrupoFiscal on dbgGrupoFiscal) check and offer: a
// group is registered and not yet in the rule's list as last loaded or saved
// (cdsAuxGrupoFiscal); only a rule that uses fiscal groups takes one, and such a rule keeps
// at least one. The list's saves are RuleChildList's.
class RuleGroupEvents final
{
public:
    struct Parts
    {
        frame::RecordSet *groups = nullptr;           // cdsGrupoFiscal
        frame::RecordSet *aux = nullptr;              // cdsAuxGrupoFiscal, the list of duplicates
        const frame::RecordSet *rules = nullptr;      // cdsRegra, on the current rule
        frame::Query *registry = nullptr;             // qryGrupoFiscal
        frame::DataSource *registrySource = nullptr;  // dtsPesqGrupoFiscal, for the search
        frame::DbGrid *grid = nullptr;                // dbgGrupoFiscal
        const frame::Messages *messages = nullptr;
    };

    explicit RuleGroupEvents(Parts parts);

    // The group code of the current row; `required` reports an empty code. Any failure
    // puts the focus on the code before it goes on.
    void vd_GrupoFiscal(bool required);

private:
    void cdsGrupoFiscalBeforeInsert();
    void cdsGrupoFiscalBeforePost();
    void cdsGrupoFiscalBeforeDelete();
    void dbgGrupoFiscalColExit();
    void dbgGrupoFiscalEditButtonClick();  // the search of every registered group

    void checkGroup(bool required);
    void openRegistry(const QString &code, const QString &all);
    bool inserting() const;

    Parts m_parts;
};

}  // namespace rules
