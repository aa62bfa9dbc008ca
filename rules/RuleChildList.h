#pragma once

#include "frame/widgets/ListAreaController.h"

#include <functional>

namespace frame {
class Messages;
class NetConnection;
}  // namespace frame

namespace rules {

// A list that belongs to the current rule and is loaded whole for it: its fiscal groups
// (cdsGrupoFiscal) or its messages (cdsMensagemRegra). One class for both; what sets them
// apart is in Options. Every accepted post and delete goes to the server at once.
class RuleChildList final : public frame::ListAreaController
{
    Q_OBJECT
public:
    struct Options
    {
        const char *loadMethod;  // (rule)
        const char *saveMethod;  // (delta)
        // Rows are never edited: only inserts are confirmed or cancelled.
        bool insertsOnly = false;
        bool refreshAfterCancel = false;
        // The key field (tag 1); its column offers its lookup only while a row is inserted.
        const char16_t *keyField = nullptr;
        // The field the server numbers: its save answers the number, and after a post the
        // list is reloaded and the row found by it.
        const char16_t *numberedField = nullptr;
    };
    struct Parts
    {
        frame::ListAreaController::Parts list;
        frame::NetConnection *net = nullptr;
        frame::RecordSet *aux = nullptr;  // the comparison copy, if the list has one
        const frame::RecordSet *rules = nullptr;
        const frame::Messages *catalogue = nullptr;  // the screen's "Atualizando"
        // The status refresh of the rule after a saved change.
        std::function<void()> statusRefresh;
    };

    RuleChildList(const Options &options, const Parts &parts, QObject *parent = nullptr);

    void prepareFirstActivation();

    frame::AreaState state() const override;
    void refresh() override;  // the list of the current rule

protected:
    void afterCancel(bool cancelled) override;
    void stateChanged() override;

private:
    void afterPost();
    void afterDelete();
    void save(bool posted);

    Options m_options;
    Parts m_parts;
};

}  // namespace rules
