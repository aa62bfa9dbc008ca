#pragma once

#include "frame/launch/HostWindow.h"
#include "frame/launch/Launch.h"
#include "frame/widgets/FormBase.h"

#include <QPointer>

namespace frame::launch {

// The launch patterns the units share. A screen's creation may throw (a server call in its
// creation handler): the error goes on to the launcher's caller, nothing is kept.

template <typename Form>
Form *ensureCreated(QPointer<Form> &instance, bool &created)
{
    if (!isAlive(created, instance)) {
        instance = FormBase::create<Form>();
        created = true;
    }
    return instance.data();
}

// Pattern 1: one non-modal instance, a child window of the host. A second launch brings
// it back to the front, restored from minimised or maximised.
enum class ChildOrder { ShowThenNormal, NormalThenShow };

template <typename Form>
Form *launchChild(QPointer<Form> &instance, bool &created, ChildOrder order)
{
    WaitCursor wait;
    Form *form = ensureCreated(instance, created);
    if (order == ChildOrder::ShowThenNormal) {
        showChild(form);
        setWindowStateNormal(form);
    } else {
        setWindowStateNormal(form);
        showChild(form);
    }
    return form;
}

// Pattern 2: modal, created while its flag is false; `fill` runs before every show.
template <typename Form, typename Fill>
int launchModal(QPointer<Form> &instance, bool &created, Fill fill)
{
    WaitCursor wait;
    Form *form = ensureCreated(instance, created);
    fill(*form);
    setWindowStateNormal(form);
    return showModal(form);
}

// Releases an object later when the scope ends, on every way out.
struct ReleaseLater final
{
    QPointer<QObject> object;
    ~ReleaseLater()
    {
        if (object)
            object->deleteLater();
    }
};

// Pattern 3: a new instance on every launch, released once its modal show is over.
// `after` runs when the show returned normally and the screen still exists.
template <typename Form, typename Before, typename After>
int launchNewModal(Before before, After after)
{
    QPointer<Form> form = FormBase::create<Form>();
    ReleaseLater release{form.data()};
    form->setDefaultCloseAction(CloseAction::Free);
    before(*form);
    const int result = showModal(form);
    if (form)
        after(*form);
    return result;
}

}  // namespace frame::launch
