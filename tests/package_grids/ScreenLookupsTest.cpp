#include "DetailGridScreen.h"

using namespace Qt::StringLiterals;

// The lookups of the default grid on the suite's database and on the server, by double click
// on a new record, which takes the chosen row's values.
TEST_F(DetailGridScreenTest, LookupsWriteTheChosenRowOfTheirLists)
{
    press(Qt::Key_Insert);
    ASSERT_EQ(set->state(), u"insert"_s);
    const struct
    {
        const char16_t *field;
        const char *title;
        const char16_t *name;       // the field written beside the code
        const char *originCountry;  // set before the lookup: the states of that country
    } cases[] = {
        {u"CDSITUTRIB", "Código da Situação Tributária", u"DSSITUTRIB", nullptr},
        {u"CDPAISORIG", "País", u"NMPAISORIG", nullptr},
        {u"SGESTAORIG", "Estado", nullptr, "1058"},
        {u"CDPAISDEST", "País", u"NMPAISDEST", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        interaction.clear();
        interaction.chooseRow(0);
        if (c.originCountry) {
            set->fieldByName(u"CDPAISORIG")->setValue(QString::fromLatin1(c.originCountry));
        }
        const int column = grid->columnIndex(QString::fromUtf16(c.field));
        ASSERT_GE(column, 0);
        ASSERT_FALSE(grid->isColumnHidden(column));
        const QModelIndex index = grid->model()->index(set->currentIndex(), column);
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        const auto picks = interaction.entries(testsupport::ScriptedInteraction::Kind::Pick);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks.first().text, QString::fromUtf8(c.title));
        EXPECT_EQ(set->state(), u"insert"_s);
        EXPECT_FALSE(set->fieldByName(c.field)->asString().isEmpty());
        if (c.name) {
            EXPECT_FALSE(set->fieldByName(c.name)->asString().trimmed().isEmpty());
        }
        EXPECT_EQ(interaction.busyDepth(), 0);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// A new NCM or product record takes its key from the list by the key column's button: the
// NCM table comes from the server the first time, the products from the suite's database.
TEST_F(DetailGridScreenTest, TheKeyOfANewScopedRecordIsPickedByItsButton)
{
    const struct
    {
        QWidget *page;
        frame::DbGrid *grid;
        const char16_t *key;
        const char *title;
        std::initializer_list<const char16_t *> written;
    } cases[] = {
        {form->tshNCM,
         form->dbgNCM,
         u"CDCLASFISC",
         "Classificação Fiscal (NCM)",
         {u"CDCLASFISC", u"DSCLASFISC"}},
        {form->tshImpostoProduto,
         form->dbgImpostoProduto,
         u"CDARVPROD",
         "Produto",
         {u"CDARVPROD", u"NMPRODUTO", u"CDPRODUTO"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        form->pages().showIfEnabled(form->pgcImposto, c.page);
        ASSERT_EQ(form->pgcImposto->activePage(), c.page);
        c.grid->setFocus();
        settle();
        // The key column takes no Insert outside an insertion: the toolbar's.
        form->sbtIncluirClick();
        frame::RecordSet *records = c.grid->recordSet();
        ASSERT_EQ(records->state(), u"insert"_s);
        ASSERT_EQ(c.grid->selectedField(), QString::fromUtf16(c.key));
        EXPECT_EQ(c.grid->column(QString::fromUtf16(c.key))->buttonStyle,
                  frame::GridColumn::ButtonStyle::Ellipsis);
        interaction.clear();
        interaction.chooseRow(0);
        ASSERT_TRUE(frame::guarded(u"button"_s, [&] { c.grid->OnEditButtonClick(); }));
        const auto picks = interaction.entries(testsupport::ScriptedInteraction::Kind::Pick);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks.first().text, QString::fromUtf8(c.title));
        for (const char16_t *field : c.written)
            EXPECT_FALSE(records->fieldByName(field)->asString().isEmpty())
                << QString::fromUtf16(field).toStdString();
        EXPECT_EQ(interaction.busyDepth(), 0);
        records->cancel();
    }
    EXPECT_FALSE(form->cdsClasFisc->isEmpty());
}

// The message column's button opens the message editor for the level's context, besides the
// lookups the same button runs on the other columns.
TEST_F(DetailGridScreenTest, TheMessageColumnsButtonOpensTheMessageEditor)
{
    press(Qt::Key_Insert);
    ASSERT_EQ(set->state(), u"insert"_s);
    grid->setSelectedField(u"CDMENSAGEM");
    ASSERT_EQ(grid->selectedField(), u"CDMENSAGEM"_s);
    QString shown;
    interaction.answerModal([&](QWidget *w) {
        shown = w->objectName();
        return 0;
    });
    ASSERT_TRUE(frame::guarded(u"button"_s, [&] { grid->OnEditButtonClick(); }));
    EXPECT_EQ(shown, u"frmMsgRegraFisc"_s);
    EXPECT_TRUE(interaction.entries(testsupport::ScriptedInteraction::Kind::Pick).isEmpty());
    set->cancel();
}
