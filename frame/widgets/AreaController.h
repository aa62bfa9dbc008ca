#pragma once

namespace frame {

// What the standard actions may do with an area now. The button control enables the
// toolbar from it; the page control keeps the user on an area that is editing.
struct AreaState
{
    bool editing = false;  // a row is in edit or insert
    bool canInsert = false;
    bool canEdit = false;
    bool canDelete = false;
    bool canFind = false;     // find and refresh
    bool canConfirm = false;  // confirm and cancel
};

// An area of a screen that the toolbar's standard actions reach: a list and its grid. A
// screen with several lists hands each action to the area in focus through this interface,
// so the toolbar knows no list of its own.
class AreaController
{
public:
    virtual ~AreaController() = default;

    virtual AreaState state() const = 0;
    virtual void insert() = 0;
    virtual void edit() = 0;
    virtual void remove() = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;
    virtual void refresh() = 0;
    virtual void find() = 0;
};

}  // namespace frame
