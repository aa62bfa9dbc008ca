#include "frame/widgets/FormBase.h"
#include "frame/widgets/QtInteraction.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What a show does with the form while it is up; returns the result the form reports.
using Act = std::function<int(QDialog &)>;

struct FormKind
{
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
    Act confirm;  // the user confirms: the form gets result 1
    Act look;     // the user does nothing yet: what does the form say?
};

struct Shown
{
    int answer = -1;    // what the show returned
    int reported = -1;  // what the form reported while it was up
};

// Shows `form` through the real Qt service: `act` runs once the dialog is up, and a form
// still open after it is cancelled.
Shown showForReal(QDialog &form, const Act &act)
{
    Shown shown;
    QTimer::singleShot(0, &form, [&] {
        shown.reported = act(form);
        if (form.isVisible())
            form.reject();
    });
    frame::QtInteraction real;
    shown.answer = real.execModal(&form);
    return shown;
}

// The same through the scripted service: the script answers with what the form reports.
Shown showScripted(QDialog &form, const Act &act)
{
    Shown shown;
    testsupport::ScriptedInteraction scripted;
    scripted.answerModal([&](QWidget *w) {
        shown.reported = act(*qobject_cast<QDialog *>(w));
        return shown.reported;
    });
    shown.answer = scripted.execModal(&form);
    EXPECT_EQ(form.result(), shown.answer) << "the dialog keeps what its show answered";
    return shown;
}

class ModalForm final : public frame::FormBase
{
public:
    ModalForm() : frame::FormBase(QStringLiteral("frmModal")) {}
};

// A dialog kept for the next opening (as the rule filter is) starts each modal show with no
// result, shown for real or scripted.
TEST(ScriptedModalTest, AReusedDialogStartsEveryShowWithoutItsLastResult)
{
    const FormKind kinds[] = {
        {"QDialog", [] { return std::make_unique<QDialog>(); },
         [](QDialog &d) {
             d.accept();
             return d.result();
         },
         [](QDialog &d) { return d.result(); }},
        {"FormBase", [] { return std::make_unique<ModalForm>(); },
         [](QDialog &d) {
             auto &form = static_cast<ModalForm &>(d);
             form.setModalResult(1);
             return form.modalResult() != 0 ? form.modalResult() : form.result();
         },
         [](QDialog &d) { return static_cast<ModalForm &>(d).modalResult(); }},
    };
    using Show = Shown (*)(QDialog &, const Act &);
    const std::pair<const char *, Show> services[] = {{"real", &showForReal},
                                                      {"scripted", &showScripted}};
    for (const FormKind &kind : kinds) {
        for (const auto &[service, show] : services) {
            SCOPED_TRACE(std::string(kind.name) + ", " + service);
            const std::unique_ptr<QDialog> form = kind.make();
            const Shown first = show(*form, kind.confirm);
            EXPECT_EQ(first.answer, 1);
            EXPECT_EQ(first.reported, 1);
            const Shown second = show(*form, kind.look);
            EXPECT_EQ(second.reported, 0) << "the first show's result is gone";
            EXPECT_EQ(second.answer, 0);
        }
    }
}

}  // namespace
