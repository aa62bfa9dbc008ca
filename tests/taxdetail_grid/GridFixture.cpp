/*
 * Brings one level's grid to life and turns simulated keys and clicks into Qt events for it.
 * open() builds the record sets first, then the grid, its controller, the lookup lists and the
 * editing rules, and finally shows the window. The other helpers use the grid and the set without
 * checking them, so open() has to come first. Keys go to whichever widget has the focus, which is
 * why tests call select() before press() or type().
 */
#include "GridFixture.h"

#include "frame/core/RecordSet.h"

using namespace Qt::StringLiterals;

namespace {

// A list of one or two string columns, filled with `rows`.
void fillList(frame::RecordSet &list, const QStringList &fields, const QList<QStringList> &rows)
{
    // The fields must exist before createEmpty() sets up the list. Each row needs a value for
    // every field, since both are read by the same index.
    for (const QString &name : fields)
        list.addField(name, frame::FieldType::String, 10);
    list.createEmpty();
    for (const QStringList &row : rows) {
        list.append();
        for (int i = 0; i < fields.size(); ++i)
            list.fieldByName(fields.at(i))->setValue(row.at(i));
        list.post();
    }
    // Appending leaves the cursor on the last row, so the list is put back on its first.
    list.first();
}

QPixmap solid(const QColor &colour)
{
    QPixmap image(16, 16);
    image.fill(colour);
    return image;
}

}  // namespace

// Meant for one call per test, as it adds fields to member record sets. `levelIndex` is used
// without a range check.
void GridFixture::open(int levelIndex, const QList<Row> &rows)
{
    level = &taxdetail::levels()[size_t(levelIndex)];
    tax.addField(u"IDORIGEMPRODIMP"_s, frame::FieldType::String, 1);
    tax.createEmpty();
    taxSource.setDataSet(&tax);
    set = codetests::levelSet(*level, rows);
    source.setDataSet(set.get());
    grid = std::make_unique<frame::DbGrid>(QString::fromLatin1(level->grid));
    grid->setDataSource(&source);
    grid->setColumns(taxdetail::levelColumns(level->columns, level->level, codetests::catalogue()));
    aux.createEmpty();
    controller = std::make_unique<taxdetail::LevelController>(
        *level,
        taxdetail::LevelController::Parts{.list = {set.get(), &source, grid.get(), nullptr, {}},
                                          .aux = &aux,
                                          .owner = &taxSource,
                                          .catalogue = &codetests::catalogue()});
    // Marks the level's key fields before the lookups and editing rules are built on the set.
    for (const char16_t *name : level->keyFields)
        set->fieldByName(name)->setTag(1);
    // Only the interval is set here; the timer is not started. A test can raise its timeout itself
    // instead of waiting a second.
    timer.setInterval(1000);
    fillList(legalFrameworks, {u"CDENQLEGALIPI"_s}, {{u"101"_s}, {u"301"_s}});
    fillList(benefits, {u"CDAJUSTE"_s, u"SGESTADO"_s},
             {{u"SP000001"_s, u"SP"_s}, {u"PR000002"_s, u"PR"_s}, {u"PR000003"_s, u"PR"_s}});
    fillList(cests, {u"CDCEST"_s}, {{u"0100100"_s}});
    fillList(classifications, {u"CDCLASSTRIB"_s}, {{u"000001"_s}, {u"200001"_s}});
    check = solid(Qt::blue);
    uncheck = solid(Qt::magenta);
    green = solid(Qt::green);
    red = solid(Qt::red);
    // Created before the editing rules, which take a pointer to it. In place of a message editor,
    // the callback just records the context it was called with.
    lookups = std::make_unique<taxdetail::DetailLookups>(
        level->level,
        taxdetail::DetailLookups::Parts{.set = set.get(),
                                        .tax = &tax,
                                        .messages = &codetests::catalogue(),
                                        .cdsEnqLegalIPI = &legalFrameworks,
                                        .cdsCodEspSubTrib = &cests,
                                        .cdsCodBenefFiscal = &benefits,
                                        .cdsCodClassTrib = &classifications,
                                        .openMessageEditor = [this](const QString &context) {
                                            messageEditorContexts << context;
                                        }});
    editing = std::make_unique<taxdetail::DetailGridEditing>(
        *level, taxdetail::DetailGridEditing::Parts{.set = set.get(),
                                                    .grid = grid.get(),
                                                    .exemptionTimer = &timer,
                                                    .lookups = lookups.get(),
                                                    .images = {&check, &uncheck, &green, &red}});
    grid->resize(1200, 300);
    grid->show();
    grid->activateWindow();
    // On failure this returns from open() before the interaction scope exists. When called from
    // SetUp, googletest then skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    scope = std::make_unique<frame::ScopedInteraction>(ui);
}

void GridFixture::TearDown()
{
    // Taken down in reverse order of creation: the editing rules and the controller both hold the
    // grid's pointer, so the grid goes last. The final check fails a test that met an interaction
    // `ui` did not expect.
    scope.reset();
    editing.reset();
    controller.reset();
    grid.reset();
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

void GridFixture::select(const char16_t *field)
{
    grid->setFocus();
    grid->setSelectedField(field);
    QTest::qWait(0);  // the editor of the cell left goes
    // Catches a grid that refused the move. ASSERT only leaves this helper; the calling test goes
    // on.
    ASSERT_EQ(grid->selectedField(), QString::fromUtf16(field));
}

void GridFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : grid.get(), key, modifiers);
}

void GridFixture::type(const QString &characters)
{
    for (const QChar c : characters) {
        // Looked up again for each character, because the first one may open a cell editor that
        // takes the focus. toLatin1() limits the input to Latin-1 characters.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid.get(), c.toLatin1());
    }
}

void GridFixture::click(const char16_t *field, bool twice)
{
    const int column = grid->columnIndex(QString::fromUtf16(field));
    const QModelIndex index = grid->model()->index(set->currentIndex(), column);
    // The rectangle is in viewport coordinates, so the cell must be scrolled into view before its
    // centre is taken as the click position.
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // A double click comes after the press of its first click, which chose the cell.
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Writes past the keyboard rules; the caller puts the set into edit or insert first.
void GridFixture::setValue(const char16_t *field, const QString &text)
{
    set->fieldByName(field)->setValue(text);
}
