#pragma once

#include "frame/widgets/ListAreaController.h"
#include "frame/wire/Value.h"
#include "taxdetail/DetailChecks.h"
#include "taxdetail/LevelDesc.h"
#include "taxdetail/LevelSave.h"

#include <QString>

#include <functional>

#include <memory>

class QAction;
class QWidget;

namespace frame {
class DataSource;
class Messages;
class NetConnection;
}  // namespace frame

namespace taxdetail {

// One level of a rule's detail records, tax details or CFOPs, default, per NCM or per
// product: one class for the six, each made from its descriptor. It loads the level for
// its owner's current row (the current tax, or the current rule), keeps the comparison
// copy, marks the level's key fields, and runs the toolbar's actions the level's way.
//
// What the level does with a record belongs here too, each piece parameterised by the
// descriptor rather than copied per level: the code tables of its coded fields (field
// conversions set up with the layout), the column validators its grid's column exits
// run, the overlap scan against the comparison copy, the before-post chain (the order of
// its steps is a list in the descriptor), the after-post and after-delete saves (the
// descriptor's save methods) and the grid's keys. Each grows in a file of its own that
// the controller calls; the differences between levels stay data.
class LevelController final : public frame::ListAreaController
{
    Q_OBJECT
public:
    struct Parts
    {
        frame::ListAreaController::Parts list;  // the level's record set, source and grid
        frame::NetConnection *net = nullptr;
        frame::RecordSet *aux = nullptr;  // the comparison copy
        QWidget *page = nullptr;
        QAction *menuItem = nullptr;
        // The list whose current row the level's records belong to.
        frame::DataSource *owner = nullptr;
        // The screen's catalogue, whose texts the coded fields show and accept.
        const frame::Messages *catalogue = nullptr;
        // The saves: the screen's message rows (cdsMensagem), the rule's status refresh and
        // the level's CEST display marker.
        frame::RecordSet *messages = nullptr;
        std::function<void()> statusRefresh{};
        int *cestMarker = nullptr;
    };

    LevelController(const LevelDesc &desc, const Parts &parts, QObject *parent = nullptr);
    ~LevelController() override;

    const LevelDesc &desc() const { return m_desc; }
    frame::RecordSet &aux() const { return *m_parts.aux; }
    QWidget *page() const { return m_parts.page; }
    QAction *menuItem() const { return m_parts.menuItem; }
    // What dbtNome shows while the level's page is visible.
    frame::DataSource *nameSource() const;
    QString nameField() const { return QString::fromUtf16(m_desc.nameField); }

    // Key fields and the DBPict mask of the typed scope code.
    void prepareFirstActivation();

    // The level's load for the owner's current row, into the list and its copy.
    void refresh() override;
    // The level as another load delivered it (the tax's details come in one answer).
    void fill(const frame::Value &packet);  // a data packet
    // The level of no owner row.
    void empty();

    // A new record at the end, the cursor on the level's first column to fill.
    void insert() override;

    // The checks of a tax detail level (its before-post chain and column exits), given what
    // they read besides the level; the level's own parts are filled in here.
    void attachChecks(DetailChecks::Parts parts);
    DetailChecks *checks() const { return m_checks.get(); }
    // What the last accepted record left empty, for the save (DetailChecks::emptyFields).
    QString emptyFields() const { return m_checks ? m_checks->emptyFields() : QString(); }

protected:
    bool asksToCancel(bool editing) const override;
    void afterCancel(bool cancelled) override;

private:
    frame::ValueList loadArguments() const;
    void fillNewRecord();
    void attachSave();
    void applyPmcButtons();

    const LevelDesc &m_desc;
    Parts m_parts;
    std::unique_ptr<DetailChecks> m_checks;
    std::unique_ptr<LevelSave> m_save;
};

}  // namespace taxdetail
