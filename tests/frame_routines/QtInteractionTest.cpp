/*
 * Drives the real Qt dialogs with simulated keys and clicks and checks what QtInteraction returns.
 * Its dialog calls are modal and block, so a test first arms whenModal and then makes the call;
 * the timer fires inside the dialog's own event loop and acts on it there. The order cannot be
 * turned round. The pickers and the find dialog work on a record set of three products, and the
 * tests read the outcome from its current row or from the list of chosen keys. The busy overlay is
 * not modal and is checked directly.
 */
#include "frame/core/MsgCodes.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/BusyOverlay.h"
#include "frame/widgets/FindDialog.h"
#include "frame/widgets/PickerDialog.h"
#include "frame/widgets/PickerModel.h"
#include "frame/widgets/QtInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace frame;

namespace {

// Acts on the next modal widget of type W once it is up. Gives up (closing whatever is
// modal) after a while, so a dialog that never shows fails the test instead of hanging it.
template <typename W>
void whenModal(std::function<void(W *)> act)
{
    // Lives on the heap because whenModal returns long before the timer fires; the callback
    // disposes of it on either way out.
    auto *timer = new QTimer;
    // Shared, because the lambda is copied into the connection and captures are const in it; the
    // count has to live outside.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *w = qobject_cast<W *>(modal)) {
            // Stopped before act runs: act may spin the event loop, and a further tick would then
            // act on the dialog a second time. deleteLater is used because the timer is still
            // emitting its signal.
            timer->deleteLater();
            timer->stop();
            act(w);
        } else if (++*tries > 400) {
            timer->deleteLater();
            timer->stop();
            ADD_FAILURE() << "expected dialog never showed";
            if (modal)
                modal->close();
        }
    });
    // At 5 ms a tick, the limit of 400 tries comes to about two seconds.
    timer->start(5);
}

QStringList buttonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (const QAbstractButton *b : box->buttons())
        texts.append(b->text());
    // The order of buttons in a box depends on the platform's style, so the captions are sorted
    // before they are compared.
    texts.sort();
    return texts;
}

class QtDialogs : public ::testing::Test
{
protected:
    QWidget mainWindow;
    // Takes the address of mainWindow, which therefore has to be declared before it.
    QtInteraction ui{&mainWindow};
    RecordSet products{QStringLiteral("qryProduto")};

    void SetUp() override
    {
        // The window gets a size and is shown so that the overlay test has a visible area to
        // cover.
        mainWindow.resize(800, 600);
        mainWindow.show();
        DataPacket packet;
        packet.fields = {{QStringLiteral("CDPRODUTO"), FieldType::String, 10},
                         {QStringLiteral("NMPRODUTO"), FieldType::String, 40}};
        packet.rows = {{QStringLiteral("01"), QStringLiteral("Arroz")},
                       {QStringLiteral("02"), QStringLiteral("Feijão")},
                       {QStringLiteral("03"), QStringLiteral("Café")}};
        products.loadPacket(packet);
    }
    // The code of the current row, by which the tests see whether a dialog moved the record set.
    QString current() const { return products.fieldText(QStringLiteral("CDPRODUTO")); }
};

}  // namespace

TEST_F(QtDialogs, MessageBoxesShowTheExactTextAndAnswerByKey)
{
    struct Row
    {
        int type;
        int buttons;
        Qt::Key key;
        QString caption;
        QStringList buttonTexts;  // sorted
        int expected;
    };
    // Escape gives No or Cancel where the box has such a button, and Ok where Ok is the sole one.
    const Row rows[] = {
        {MsgType::Confirmation,
         MsgButtons::YesNo,
         Qt::Key_Return,
         QStringLiteral("Confirmação"),
         {QStringLiteral("Não"), QStringLiteral("Sim")},
         MsgResult::Yes},
        {MsgType::Confirmation,
         MsgButtons::YesNo,
         Qt::Key_Escape,
         QStringLiteral("Confirmação"),
         {QStringLiteral("Não"), QStringLiteral("Sim")},
         MsgResult::No},
        {MsgType::Warning,
         MsgButtons::OkCancel,
         Qt::Key_Escape,
         QStringLiteral("Atenção"),
         {QStringLiteral("Cancelar"), QStringLiteral("OK")},
         MsgResult::Cancel},
        {MsgType::Error,
         MsgButtons::Ok,
         Qt::Key_Return,
         QStringLiteral("Erro"),
         {QStringLiteral("OK")},
         MsgResult::Ok},
        {MsgType::Information,
         MsgButtons::Ok,
         Qt::Key_Escape,
         QStringLiteral("Informação"),
         {QStringLiteral("OK")},
         MsgResult::Ok},
    };
    const QString text = QStringLiteral("Confirma a exclusão do registro?");
    for (const Row &row : rows) {
        QString seenText, seenCaption;
        QStringList seenButtons;
        // The locals can be captured by reference because showMsg blocks until the box is
        // answered, so they are still alive when this runs.
        whenModal<QMessageBox>([&](QMessageBox *box) {
            seenText = box->text();
            seenCaption = box->windowTitle();
            seenButtons = buttonTexts(box);
            QTest::keyClick(box, row.key);
        });
        EXPECT_EQ(ui.showMsg(text, row.type, row.buttons), row.expected) << row.expected;
        EXPECT_EQ(seenText, text);
        EXPECT_EQ(seenCaption, row.caption);
        EXPECT_EQ(seenButtons, row.buttonTexts);
    }
}

TEST_F(QtDialogs, AlertReturnsTenPlusTheButtonIndex)
{
    const QStringList captions{QStringLiteral("Ativar"), QStringLiteral("Não Ativar")};
    whenModal<QMessageBox>([](QMessageBox *box) {
        // Finds the button by its caption, since its place in the box may differ from its place in
        // the list.
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == u"Não Ativar")
                QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    // "Não Ativar" has index 1 in captions, so the answer is 10 + 1 = 11; Return below takes index
    // 0 and gives 10.
    EXPECT_EQ(ui.msgAlertEx(QStringLiteral("Ativar a regra?"), MsgType::Warning, captions, 0), 11);
    whenModal<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(ui.msgAlertEx(QStringLiteral("Ativar a regra?"), MsgType::Warning, captions, 0), 10);
}

TEST_F(QtDialogs, PickerChoosesByTypingAndEnterAndCancelsByEscape)
{
    whenModal<PickerDialog>([](PickerDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Produto"));
        // "CAF" finds "Café", so the search ignores case. Return in the search box then accepts
        // the row without a move to the grid.
        QTest::keyClicks(dialog->searchBox(), QStringLiteral("CAF"));
        QTest::keyClick(dialog->searchBox(), Qt::Key_Return);
    });
    EXPECT_TRUE(ui.pick(products, QStringLiteral("Produto"), QString()));
    EXPECT_EQ(current(), QStringLiteral("03"));

    // Up is pressed before Escape, so the test also shows that moving about in a cancelled dialog
    // leaves the record set on 03.
    whenModal<PickerDialog>([](PickerDialog *dialog) {
        QTest::keyClick(dialog->searchBox(), Qt::Key_Up);
        QTest::keyClick(dialog->searchBox(), Qt::Key_Escape);
    });
    EXPECT_FALSE(ui.pick(products, QStringLiteral("Produto"), QString()));
    EXPECT_EQ(current(), QStringLiteral("03"));

    // A search that matches nothing cannot be chosen: Enter keeps the dialog open.
    whenModal<PickerDialog>([](PickerDialog *dialog) {
        QTest::keyClicks(dialog->searchBox(), QStringLiteral("xyz"));
        QTest::keyClick(dialog->searchBox(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // Needed to end the blocking pick call: the timer has already stopped and would not close
        // the dialog.
        dialog->reject();
    });
    EXPECT_FALSE(ui.pick(products, QStringLiteral("Produto"), QString()));
}

TEST_F(QtDialogs, PickerCellsShowMasksAndConversionsOfEveryRow)
{
    products.field(QStringLiteral("CDPRODUTO"))->setEditMask(QStringLiteral("9.9;0; "));
    products.field(QStringLiteral("NMPRODUTO"))->setDisplayConversion([](const Field &f) {
        return f.asString().toUpper();
    });
    // The model formats rows straight from the record set: row 1 holds "02", which the mask turns
    // into "0.2".
    const PickerModel model(products, false);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.text(1, 0), QStringLiteral("0.2"));
    EXPECT_EQ(model.text(2, 1), QStringLiteral("CAFÉ"));  // not the current row's
    // Reading other rows must not leave the record set on one of them.
    EXPECT_EQ(current(), QStringLiteral("01"));
}

TEST_F(QtDialogs, MultiplePickerTogglesWithSpaceAndConfirmsWithEnter)
{
    // Goes in as the rows marked at the start and comes back as the rows marked at the end.
    QStringList chosen{QStringLiteral("02")};
    // The grid starts on the first row. With 02 marked beforehand, the three toggles leave 01 and
    // 03.
    whenModal<PickerDialog>([](PickerDialog *dialog) {
        QTableView *grid = dialog->grid();
        QTest::keyClick(grid, Qt::Key_Space);  // 01 on
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);  // 02 off
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);  // 03 on
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_TRUE(
        ui.pickMany(products, QStringLiteral("CDPRODUTO"), QStringLiteral("Produtos"), chosen));
    EXPECT_EQ(chosen, QStringList({QStringLiteral("01"), QStringLiteral("03")}));
}

// Marking every row the search shows, clearing them, and the count of what is marked, in
// the dialog PesquisaLista opens.
TEST_F(QtDialogs, MultiplePickerMarksWhatTheSearchShowsAndCountsTheMarks)
{
    struct Step
    {
        const char *search;
        const char *button;  // "marcar", "desmarcar" or none
        const char *count;   // the count line after the step
    };
    // The steps build on each other. Marking under "f" adds just 03, as 02 is marked already, so
    // the count is 2 and not 3. Clearing under "caf" takes 03 off again and leaves 01 and 02. The
    // last step clears 02 from a full set, which leaves 01 and 03 for the final check.
    const Step steps[] = {
        {"", nullptr, "1 selecionado de 3"},     // 02 came marked
        {"f", "marcar", "2 selecionados de 3"},  // "Feijão" and "Café" shown and marked
        {"arroz", "marcar", "3 selecionados de 3"},
        {"caf", "desmarcar", "2 selecionados de 3"},  // rows the search hides keep their marks
        {"", "desmarcar", "0 selecionados de 3"},
        {"", "marcar", "3 selecionados de 3"},
        {"feij", "desmarcar", "2 selecionados de 3"},
    };
    QStringList chosen{QStringLiteral("02")};
    whenModal<PickerDialog>([&steps](PickerDialog *dialog) {
        ASSERT_NE(dialog->markAllButton(), nullptr);
        for (const Step &step : steps) {
            SCOPED_TRACE(step.search);
            // setText replaces the search of the step before; typed keys would be added to it.
            dialog->searchBox()->setText(QString::fromUtf8(step.search));
            // The first step has no button, and a string_view must not be built from a null
            // pointer.
            if (step.button)
                QTest::mouseClick(std::string_view(step.button) == "marcar"
                                      ? dialog->markAllButton()
                                      : dialog->clearAllButton(),
                                  Qt::LeftButton);
            EXPECT_EQ(dialog->countLabel()->text(), QString::fromUtf8(step.count));
        }
        QTest::keyClick(dialog->grid(), Qt::Key_Return);
    });
    EXPECT_TRUE(
        ui.pickMany(products, QStringLiteral("CDPRODUTO"), QStringLiteral("Produtos"), chosen));
    EXPECT_EQ(chosen, QStringList({QStringLiteral("01"), QStringLiteral("03")}));
}

TEST_F(QtDialogs, SinglePickerHasNoMarkControls)
{
    // The accessors return null in single choice, so callers have to check them before use.
    whenModal<PickerDialog>([](PickerDialog *dialog) {
        EXPECT_EQ(dialog->markAllButton(), nullptr);
        EXPECT_EQ(dialog->countLabel(), nullptr);
        dialog->reject();
    });
    EXPECT_FALSE(ui.pick(products, QStringLiteral("Produto"), QString()));
}

TEST_F(QtDialogs, FindMovesToTheNextMatchingRow)
{
    whenModal<FindDialog>([](FindDialog *dialog) {
        dialog->fieldBox()->setCurrentIndex(1);  // NMPRODUTO
        // The search starts from row 01; "feij" matches "Feijão" in the chosen column, so 02
        // becomes current.
        QTest::keyClicks(dialog->textBox(), QStringLiteral("feij"));
        QTest::keyClick(dialog->textBox(), Qt::Key_Return);
    });
    ui.find(products);
    EXPECT_EQ(current(), QStringLiteral("02"));
}

TEST_F(QtDialogs, BusyOverlayCoversTheMainWindowAndNests)
{
    // Two calls, depth 2. The second has an empty text, for which the overlay shows "Aguarde..."
    // in place of the first call's text.
    ui.busyOn(6, QStringLiteral("Atualizando dados no servidor..."));
    ui.busyOn(1, QString());
    BusyOverlay *overlay = ui.busy().overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->parentWidget(), &mainWindow);
    EXPECT_EQ(overlay->geometry(), mainWindow.rect());
    EXPECT_EQ(overlay->text(), QStringLiteral("Aguarde..."));  // the latest text counts
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Depth 2 to 1: the overlay has to stay until the last matching call.
    ui.busyOff();
    EXPECT_TRUE(overlay->isVisible());
    ui.busyOff();
    ui.busyOff();  // one too many does no harm
    // The old pointer is read once more after the overlay is given up, so busyOff must not delete
    // the widget on the spot.
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(ui.busy().overlay(), nullptr);
    // Override cursors form a stack in Qt, so null here shows that each one set was also restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
