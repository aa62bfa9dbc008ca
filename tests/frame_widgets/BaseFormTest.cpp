/*
 * Exercises a small grid screen and a small filter dialog derived from the base forms, with real
 * clicks, key presses and window activation. The fixture builds a two-field record set, creates
 * the screen, connects the two through the screen's data source and waits for the window to become
 * active. Toolbar clicks then change the state of the record set, and a question asked on the way
 * takes its answer from the scripted interaction. Keys go to the widget that has the focus, so the
 * tests need a platform where windows can be activated.
 */
#include "frame/core/DataSource.h"
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/FlowToolBar.h"
#include "frame/widgets/PageControl.h"
#include "frame/widgets/TfrmFiltroPadrao.h"
#include "frame/widgets/TfrmPadraoGrid.h"
#include "tests/support/GridModelContract.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Counts the handler calls made by the base form and can refuse to close, which makes the base
// form's behaviour visible without any screen logic.
class Screen final : public frame::TfrmPadraoGrid
{
public:
    Screen() : TfrmPadraoGrid(u"frmTeste"_s) {}
    bool keepOpen = false;
    int created = 0;
    int activations = 0;

protected:
    void FormCreate() override { ++created; }
    void FormActivate() override { ++activations; }
    // The action is left as it arrives unless keepOpen is set. None is what makes close() return
    // false and leaves the window visible.
    void FormClose(frame::CloseAction &action) override
    {
        if (keepOpen)
            action = frame::CloseAction::None;
    }
};

class BaseFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CODIGO carries tag 1 and NOME does not. The tests treat it as the key field: inserting
        // starts on it, altering on the field after it.
        set.addField(u"CODIGO"_s, frame::FieldType::String, 4)->setTag(1);
        set.addField(u"NOME"_s, frame::FieldType::String, 20);
        set.createEmpty();
        // Goes through create so that FormCreate runs on the finished object; a virtual call from
        // a base constructor would not reach the override in Screen.
        form = frame::FormBase::create<Screen>();
        // TearDown deletes the form, and the close test still reads it after close(), so it must
        // not delete itself.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->dtsPadrao->setDataSet(&set);
        form->dbgPadrao->setColumns({{u"CODIGO"_s, u"Código"_s}, {u"NOME"_s, u"Nome"_s}});
        form->show();
        form->activateWindow();
        // Activation arrives through the event loop. Without it typed keys would have no focus
        // widget and the activation count would be off; a fatal failure here keeps the test body
        // from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // Fixture members are destroyed after TearDown, so the record set and the scripted interaction
    // outlive the form that uses them.
    void TearDown() override { delete form; }

    // Gives null for a missing name and for a duplicate one, so a non-null result also proves that
    // the name is unique within the form.
    template <typename T = QObject>
    T *named(const QString &name) const
    {
        const auto found = form->findChildren<T *>(name);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // The result is used unchecked: the name must belong to exactly one tool button.
    void click(const char *button) { named<QToolButton>(QString::fromLatin1(button))->click(); }

    GridModelContract contract;
    testsupport::ScriptedInteraction ui;
    frame::ScopedInteraction scope{ui};
    frame::RecordSet set{u"cdsTeste"_s};
    Screen *form = nullptr;
};

TEST_F(BaseFormTest, ComponentsAreFoundByTheirNames)
{
    const QString names[] = {u"lblCodTela"_s,   u"pgcPadrao"_s,     u"tshPadrao"_s,
                             u"dbgPadrao"_s,    u"dtsPadrao"_s,     u"dbnPadrao"_s,
                             u"mnuOperacao"_s,  u"mnuManutencao"_s, u"mnuIncluir"_s,
                             u"mnuConfirmar"_s, u"panNavegador"_s};
    // Searching as QObject also finds parts that are not widgets, such as the data source.
    for (const QString &name : names)
        EXPECT_NE(named(name), nullptr) << qPrintable(name);
    // The loop proves just that the names exist; these two lines check the concrete types as well.
    EXPECT_NE(named<frame::DbGrid>(u"dbgPadrao"_s), nullptr);
    EXPECT_NE(named<frame::PageControl>(u"pgcPadrao"_s), nullptr);
    EXPECT_EQ(form->created, 1);
}

TEST_F(BaseFormTest, ToolbarButtonsCarryHintsAndShareTheirMenuItems)
{
    // A shortcut follows the caption in brackets; sbtFechar has none and shows the bare caption.
    const std::pair<QString, QString> hints[] = {
        {u"sbtIncluir"_s, u"Incluir (F2)"_s},
        {u"sbtAlterar"_s, u"Alterar (F3)"_s},
        {u"sbtExcluir"_s, u"Excluir (F4)"_s},
        {u"sbtProcurar"_s, u"Procurar (Ctrl+F)"_s},
        {u"sbtCancelar"_s, u"Cancelar (F11)"_s},
        {u"sbtConfirmar"_s, u"Confirmar (F10)"_s},
        {u"sbtVerificar"_s, u"Atualizar (F5)"_s},
        {u"sbtImprimir"_s, u"Imprimir (Ctrl+P)"_s},
        {u"sbtFechar"_s, u"Fechar"_s},
        {u"sbtAjuda"_s, u"Ajuda (F1)"_s},
    };
    for (const auto &[name, hint] : hints) {
        const QToolButton *button = named<QToolButton>(name);
        // Fatal, because the next line dereferences the button.
        ASSERT_NE(button, nullptr) << qPrintable(name);
        EXPECT_EQ(button->toolTip(), hint);
    }
    EXPECT_FALSE(form->sbtImprimir->isEnabled());
    // Disabled on the menu item and read on the button: switching one has to switch the other.
    form->mnuIncluir->setEnabled(false);
    EXPECT_FALSE(form->sbtIncluir->isEnabled());

    QToolButton *filtro = form->addToolButton(u"sbtFiltro"_s, u"Filtrar"_s);
    const QList<QToolButton *> order =
        form->tlbPadrao->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    // Compares places in the layout: a button added later goes before sbtFechar, not behind it.
    EXPECT_LT(form->tlbPadrao->layout()->indexOf(filtro),
              form->tlbPadrao->layout()->indexOf(form->sbtFechar));
    EXPECT_EQ(filtro->toolTip(), u"Filtrar"_s);
}

TEST_F(BaseFormTest, StandardActionsWorkOnThePadraoRecordSet)
{
    // The focus widget is looked up again for each character, since the first key may open a cell
    // editor that takes over the focus.
    const auto type = [](const QString &text) {
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    };
    click("sbtIncluir");
    EXPECT_EQ(set.state(), u"insert"_s);
    EXPECT_EQ(form->dbgPadrao->selectedField(), u"CODIGO"_s);  // the key field
    type(u"0001"_s);
    // Moves from CODIGO to NOME, where the next text has to land.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // What was typed in the grid is written before the toolbar's confirm looks at it.
    type(u"Rosa"_s);
    click("sbtConfirmar");
    EXPECT_EQ(set.state(), u"browse"_s);
    EXPECT_EQ(set.fieldText(u"CODIGO"_s), u"0001"_s);
    EXPECT_EQ(set.fieldText(u"NOME"_s), u"Rosa"_s);

    click("sbtAlterar");
    EXPECT_EQ(form->dbgPadrao->selectedField(), u"NOME"_s);  // after the key field
    // Queued before the click, because the question is asked while the click is being handled. Yes
    // drops the edit and returns to browse.
    ui.answerButton(frame::MsgResult::Yes);
    click("sbtCancelar");
    EXPECT_EQ(set.state(), u"browse"_s);
    // No keeps the record, so the count stays at 1.
    ui.answerButton(frame::MsgResult::No);
    click("sbtExcluir");
    EXPECT_EQ(set.recordCount(), 1);
    // The questions come from the base form's own catalogue.
    EXPECT_EQ(ui.texts(), (QStringList{u"Deseja cancelar as alterações?"_s,
                                       u"Confirma a exclusão do registro?"_s}));
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST_F(BaseFormTest, EveryActivationRunsTheActivationHandlerOnce)
{
    EXPECT_EQ(form->activations, 1);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Losing the activation is not counted, but getting it back is, which takes the counter from 1
    // to 2.
    EXPECT_EQ(form->activations, 1);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->activations, 2);
}

TEST_F(BaseFormTest, CloseHandlerCanKeepTheFormOpen)
{
    form->keepOpen = true;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // A refusal is not remembered: the same form closes as soon as the handler lets the action
    // stand.
    form->keepOpen = false;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
}

// Its handler counts the confirmations and sets Accepted, the result the test reads once the
// dialog is hidden.
class Filter final : public frame::TfrmFiltroPadrao
{
public:
    Filter() : TfrmFiltroPadrao(u"frmFiltro"_s) {}
    int confirmed = 0;
    void sbtConfirmaClick() override
    {
        ++confirmed;
        setModalResult(QDialog::Accepted);
    }
};

TEST(FilterFormTest, ConfirmRunsTheHandlerAndClosingHidesTheDialog)
{
    Filter filter;
    EXPECT_EQ(filter.findChild<QToolButton *>(u"sbtConfirma"_s)->toolTip(), u"Confirmar (F10)"_s);
    filter.show();
    filter.findChild<QToolButton *>(u"sbtConfirma"_s)->click();
    EXPECT_EQ(filter.confirmed, 1);
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(filter.result(), QDialog::Accepted);
    // Shown again with Accepted still set, so cancelling has to replace that result with Rejected,
    // and the counter shows that the confirm handler did not run again.
    filter.show();
    filter.findChild<QToolButton *>(u"sbtCancela"_s)->click();
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(filter.result(), QDialog::Rejected);
    EXPECT_EQ(filter.confirmed, 1);
}

}  // namespace
