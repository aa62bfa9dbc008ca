#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/Query.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/widgets/ColumnWidth.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PickerDialog.h"
#include "rules/TfrmParamFiscCent.h"

#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The picker's column of `field`: it shows the list's visible fields in order.
int pickerColumn(const frame::RecordSet &set, QStringView field)
{
    int column = 0;
    for (const frame::Field *f : set.fields()) {
        if (f->fieldName() == field)
            return column;
        if (f->isVisible() && !f->isHidden())
            ++column;
    }
    return -1;
}

}  // namespace

// The codes of the screen's lookup lists show at the width their layouts declare, in
// characters of the picker's font, with room for their titles; the lists are filled as the
// screen fills them, from the server and from the suite's database.
TEST_F(PackageTest, LookupListsShowTheirCodesAtTheirDisplayWidths)
{
    TfrmParamFiscCent *form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    frame::ServerCall::loadInto(*form->netParamFiscCent, *form->cdsClasFisc, u"getClassFisc"_s, {});
    form->qryGrupoFiscal->close();
    form->qryGrupoFiscal->paramByName(u"P_CDGRUPOFISC").clear();
    form->qryGrupoFiscal->paramByName(u"P_TCDGRUPOFISC").setAsString(u"T"_s);
    form->qryGrupoFiscal->open();
    const struct
    {
        frame::RecordSet *list;
        const char16_t *field;
        int characters;
        bool filled;  // loaded by this point: the picker has rows
    } cases[] = {
        {form->cdsRegra, u"CDREGRAFISC", 12, true},
        {form->qryGrupoFiscal ? &form->qryGrupoFiscal->recordSet() : nullptr, u"CDGRUPOFISC", 5,
         true},
        {form->cdsCodEspSubTrib, u"CDCEST", 10, false},
        {form->cdsCodClassTrib, u"CDCLASSTRIB", 9, false},
        {form->cdsClasFisc, u"CDCLASFISC", 15, true},
        {form->cdsPesqParamCST, u"CDSITUTRIB", 4, false},
        {form->cdsCadastroCFOP, u"CDCFOPPADRAO", 12, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        ASSERT_TRUE(c.list);
        const frame::Field *field = c.list->fieldByName(c.field);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->displayWidth(), c.characters);
        if (c.filled) {
            EXPECT_GT(c.list->recordCount(), 0);
        }
        frame::PickerDialog picker(*c.list, u"Pesquisa"_s, frame::PickerDialog::Mode::Single);
        picker.show();
        const QTableView &view = *picker.grid();
        const int column = pickerColumn(*c.list, c.field);
        ASSERT_GE(column, 0);
        const int declared = std::max(frame::characterColumnWidth(view, c.characters),
                                      frame::titleColumnWidth(view, field->displayLabel()));
        // The last column stretches to the dialog's edge.
        if (column == view.model()->columnCount() - 1) {
            EXPECT_GE(view.columnWidth(column), declared);
        } else {
            EXPECT_EQ(view.columnWidth(column), declared);
        }
        // Every code of the list shows whole.
        const int padding = frame::characterColumnWidth(view, 0);
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QString code = view.model()->index(row, column).data().toString();
            EXPECT_LE(view.fontMetrics().horizontalAdvance(code) + padding,
                      view.columnWidth(column))
                << code.toStdString();
        }
        picker.close();
    }
    // The rule grid gives its code column, which has no width of its own, the same width.
    const frame::DbGrid &rules = *form->dbgPadrao;
    EXPECT_EQ(rules.columnWidth(rules.columnIndex(u"CDREGRAFISC")),
              frame::characterColumnWidth(rules, 12));
}
