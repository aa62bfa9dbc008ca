#pragma once

namespace frame {
class DataSource;
class DbGrid;
class Messages;
class Query;
class RecordSet;
}  // namespace frame

namespace rules {

// What the free messages of a rule (cdsMensagemRegra on dbgMensagem) check and offer: a
// message has a text, which may be copied from the suite's active messages and then edited.
// The list's saves are RuleChildList's.
class RuleMessageEvents final
{
public:
    struct Parts
    {
        frame::RecordSet *messages = nullptr;         // cdsMensagemRegra
        const frame::RecordSet *rules = nullptr;      // cdsRegra, on the current rule
        frame::Query *registry = nullptr;             // qryMensagem
        frame::DataSource *registrySource = nullptr;  // dtsMensagem
        frame::DbGrid *grid = nullptr;                // dbgMensagem
        const frame::Messages *catalogue = nullptr;
    };

    explicit RuleMessageEvents(Parts parts);

private:
    void cdsMensagemRegraBeforePost();
    // The edit button and the double click: a registered message's text for the row.
    void dbgMensagemEditButtonClick();

    Parts m_parts;
};

}  // namespace rules
