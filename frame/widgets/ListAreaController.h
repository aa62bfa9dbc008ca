#pragma once

#include "frame/widgets/AreaController.h"

#include <QObject>

#include <functional>

namespace frame {

class DataSource;
class DbGrid;
class Messages;
class RecordSet;

// The standard actions on one list shown by one grid, as the base editing form runs them:
// insert and edit put the cursor on the key field first, delete and cancel ask the base
// form's questions ("Excl", "Canc"). An area derives from it for what its list does
// otherwise, and runs its column settings from stateChanged().
class ListAreaController : public QObject, public AreaController
{
    Q_OBJECT
public:
    struct Parts
    {
        RecordSet *set = nullptr;
        DataSource *source = nullptr;  // on `set`
        DbGrid *grid = nullptr;        // on `source`
        const Messages *questions = nullptr;
        // The screen's button and page control, run on every state change of the list.
        std::function<void()> updateControls;
    };

    explicit ListAreaController(const Parts &parts, QObject *parent = nullptr);

    RecordSet &set() const { return *m_parts.set; }
    DataSource &source() const { return *m_parts.source; }
    DbGrid &grid() const { return *m_parts.grid; }
    bool isEditing() const;  // edit or insert
    bool isInserting() const;
    // What a state change of the list runs: the button and page control, then the
    // area's own settings. Also run by steps that change what the controls read.
    void runStateChange();

    AreaState state() const override;
    void insert() override;
    void edit() override;
    void remove() override;
    void post() override;
    void cancel() override;
    void find() override;

protected:
    // Whether cancel asks its question (it always does unless an area says otherwise).
    virtual bool asksToCancel(bool editing) const;
    // After the cancel action, whatever the answer; `cancelled` when a row was dropped.
    virtual void afterCancel(bool cancelled);
    // The area's own settings on a state change, after the button and page control.
    virtual void stateChanged() {}

private:
    bool confirmed(const char16_t *key) const;

    Parts m_parts;
};

}  // namespace frame
