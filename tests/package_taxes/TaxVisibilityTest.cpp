#include "TaxScreen.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

struct Shown
{
    const char *grid;
    const char *column;
    bool visible;
};

bool columnShown(TfrmParamFiscCent &form, const char *gridName, const char *column)
{
    auto *grid = form.findChild<frame::DbGrid *>(QString::fromLatin1(gridName));
    const int index = grid ? grid->columnIndex(QString::fromLatin1(column)) : -1;
    EXPECT_GE(index, 0) << gridName << "." << column;
    return index >= 0 && !grid->isColumnHidden(index);
}

}  // namespace

// The demo taxes by NF-e code and flags: 01 ICMS "00" (origin and destination states, base
// reductions, CFOP); 02 IPI "10"; 05 ICMS ST (substitution, packaging range); 06 PMC "80";
// 07 IBS "11" collected by the state, destination municipality; 08 CBS "12"; 09 ISS, no
// NF-e code, both states and the origin municipality.
TEST_F(TaxScreenTest, DetailColumnsFollowTheCurrentTax)
{
    // The draft rule takes the ST taxes for this test; the reform rule has IBS and CBS.
    for (const char *tax : {"05", "06"})
        exec(
            u"INSERT INTO IMPOSTOREGRA (CDREGRAFISC, CDIMPOSTO, IDORIGEMPRODIMP, "
            "IDIMPOBRIGREGRA) VALUES ('0000000005', '"_s +
            QString::fromLatin1(tax) + u"', 'N', 'S')"_s);
    const struct
    {
        const char *rule;
        const char *tax;
        std::vector<Shown> shown;
    } cases[] = {
        {"0000000001",
         "01",
         {{"dbgImpostoPadrao", "IDMODBCNFE", true},
          {"dbgNCM", "IDDIFEALIQ", true},
          {"dbgImpostoProduto", "VRALIQICMSCBSP", false},
          {"dbgImpostoPadrao", "CDENQLEGALIPI", false},
          {"dbgImpostoPadrao", "CDFISCOPER", true},
          {"dbgImpostoProduto", "VRPERREDBC", true},
          {"dbgImpostoPadrao", "VRINIFAIXA", false},
          {"dbgImpostoPadrao", "CDPAISDEST", true},
          {"dbgImpostoPadrao", "CDMUNIDEST", false},
          {"dbgNCM", "CDMUNIORIG", false},
          {"dbgNCM", "VRRANGINI", false},
          {"dbgImpostoPadrao", "CDCLASSTRIB", false}}},
        {"0000000001",
         "02",
         {{"dbgImpostoPadrao", "CDENQLEGALIPI", true},
          {"dbgNCM", "CDENQLEGALIPI", true},
          {"dbgImpostoProduto", "CDENQLEGALIPI", true},
          {"dbgImpostoPadrao", "IDMODBCNFE", false},
          {"dbgImpostoPadrao", "IDTIPOORIGFISC", false},
          {"dbgImpostoPadrao", "CDFISCOPER", false}}},
        {"0000000005",
         "05",
         {{"dbgNCM", "VRRANGINI", true},
          {"dbgNCM", "SGUNIDEMB", true},
          {"dbgImpostoPadrao", "VRPBCSUBTRIB", true},
          {"dbgImpostoPadrao", "VRALIQICMSCBSP", false}}},
        {"0000000005",
         "06",
         {{"dbgImpostoPadrao", "VRALIQICMSCBSP", true},
          {"dbgNCM", "IDCONSMVAPMC", true},
          {"dbgImpostoProduto", "IDCONSDIFALIQ", true},
          {"dbgImpostoPadrao", "IDMODBCNFE", false},
          {"dbgNCM", "VRRANGINI", false}}},
        {"0000000004",
         "07",
         {{"dbgImpostoPadrao", "CDCLASSTRIB", true},
          {"dbgNCM", "CDMUNIDEST", true},
          {"dbgImpostoPadrao", "SGESTADEST", true},
          {"dbgImpostoPadrao", "SGESTAORIG", false}}},
        {"0000000004", "08", {{"dbgImpostoProduto", "CDCLASSTRIB", true}}},
        // Destination state used, municipality on the origin side.
        {"0000000003",
         "09",
         {{"dbgImpostoPadrao", "CDPAISDEST", true},
          {"dbgImpostoPadrao", "SGESTADEST", true},
          {"dbgImpostoPadrao", "CDMUNIDEST", false},
          {"dbgImpostoPadrao", "NMMUNIDEST", false},
          {"dbgImpostoProduto", "CDMUNIORIG", true},
          {"dbgImpostoPadrao", "IDMODBCNFE", false},
          {"dbgImpostoPadrao", "CDCLASSTRIB", false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " tax " + c.tax);
        showRule(c.rule);
        ASSERT_TRUE(showTax(c.tax, "N"));
        for (const Shown &s : c.shown)
            EXPECT_EQ(columnShown(*form, s.grid, s.column), s.visible) << s.grid << "." << s.column;
        const bool ipi = QByteArrayView(c.tax) == "02";
        for (frame::RecordSet *set :
             {form->cdsImpostoPadrao, form->cdsImpostoNCM, form->cdsImpostoProduto})
            EXPECT_EQ(set->fieldByName(u"CDENQLEGALIPI")->isVisible(), ipi)
                << set->objectName().toStdString();
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}

// IBS classifies only while a state collects it.
TEST_F(TaxScreenTest, ClassificationCodeOfCode11DependsOnTheCollectingBody)
{
    for (const char *body : {"E", "F", "E"}) {
        SCOPED_TRACE(body);
        exec(u"UPDATE IMPOSTO SET IDORGARRECAD = '"_s + QString::fromLatin1(body) +
             u"' WHERE CDIMPOSTO = '07'"_s);
        showRule("0000000001");  // away and back: the tax list is read again
        showRule("0000000004");
        ASSERT_TRUE(showTax("07", "N"));
        EXPECT_EQ(columnShown(*form, "dbgNCM", "CDCLASSTRIB"), QByteArrayView(body) == "E");
    }
}

// Every text the tax grid shows fits its column at the screen's default size, as the style
// draws it: the titles, the cells of the rows shown and the entries of the pick lists.
TEST_F(TaxScreenTest, TaxGridColumnsShowTheirTextsWhole)
{
    showRule("0000000001");  // tax 01 of both origins
    frame::DbGrid *grid = form->dbgImposto;
    const QAbstractItemModel *model = grid->model();
    QHeaderView *header = grid->horizontalHeader();
    const QFontMetrics cellFont(grid->font());
    const QFontMetrics titleFont(header->font());
    // The style cuts a cell's text to the cell less its text margins and the grid line.
    const int textMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid);
    const int cellPadding = 2 * (textMargin + 1) + (grid->showGrid() ? 1 : 0);
    const int titlePadding =
        2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList origins;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        int needed = titleFont.horizontalAdvance(title) + titlePadding;
        QString longest = title;
        QStringList texts = grid->columns().at(column).pickList;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        for (const QString &text : texts) {
            const int width = cellFont.horizontalAdvance(text) + cellPadding;
            if (width > needed) {
                needed = width;
                longest = text;
            }
        }
        EXPECT_GE(grid->columnWidth(column), needed)
            << grid->columns().at(column).fieldName.toStdString() << ": " << longest.toStdString();
        if (grid->columns().at(column).fieldName == u"IDORIGEMPRODIMP")
            origins = texts;
    }
    EXPECT_TRUE(origins.contains(u"Estrangeira"_s)) << origins.join(u'|').toStdString();
}
