/*
 * Builds the widgets of the form's data area: an outer page control with tax, CFOP, fiscal group
 * and message pages, and a vertical splitter that places the rule grid above it. buildLowerArea is
 * the entry point and creates the outer pages first, because the helpers it then calls parent
 * their own controls to those pages. The tax and CFOP helpers share buildLevelPages, which walks a
 * descriptor table and stores each page and grid in the form through member pointers. The grids
 * are bound to data sources read from the form, so the sources must be assigned before this code
 * runs.
 */
#include "rules/TfrmParamFiscCent.h"
#include "rules/TfrmParamFiscCentLayout.h"

#include "cfop/CfopLevels.h"
#include "frame/widgets/DbGrid.h"
#include "frame/widgets/PageControl.h"
#include "rules/ParamFiscCentSets.h"
#include "rules/TaxOrigin.h"
#include "taxdetail/TaxDetailLevels.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

// The rule grid above a splitter, the "Dados Fiscais" pages below it.

namespace paramfisccent {

namespace {

QLabel *heading(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A grid filling `page`, bound to `source`.
frame::DbGrid *pageGrid(const char *name, QWidget *page, frame::DataSource *source)
{
    // The page must already have a layout, because the grid is added through page->layout(). The
    // name becomes the grid's identifier and the page its parent.
    auto *grid = new frame::DbGrid(QString::fromLatin1(name), page);
    grid->setDataSource(source);
    page->layout()->addWidget(grid);
    return grid;
}

// The detail grids draw on the tooltip background, as the suite's detail lists do.
void detailLook(frame::DbGrid *grid)
{
    // Works on a copy of the palette, since a changed colour reaches the widget only through
    // setPalette. Base is the role that fills the cells.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    grid->setPalette(palette);
}

// Puts a title strip above a body in a new box. Both widgets are reparented to the box, so callers
// may pass a title or body created without a parent, or one taken from another place, as happens
// with the rule grid.
QWidget *stacked(QWidget *parent, QLabel *title, QWidget *body)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    title->setParent(box);
    body->setParent(box);
    layout->addWidget(title);
    // Stretch 1 on the body against 0 on the title: extra height goes to the grid or pages, and
    // the heading keeps its own height.
    layout->addWidget(body, 1);
    return box;
}

// The level pages of `pages`, each with its grid, as the level descriptors say.
void buildLevelPages(TfrmParamFiscCent &f, frame::PageControl *pages,
                     std::span<const taxdetail::LevelDesc> levels,
                     std::span<const LevelMembers> members)
{
    // The two tables run in parallel: entry i of members tells where the form keeps the widgets of
    // level i. They must have the same order, and members must be at least as long as levels,
    // whose size ends the loop.
    for (size_t i = 0; i < levels.size(); ++i) {
        const taxdetail::LevelDesc &level = levels[i];
        const LevelMembers &m = members[i];
        QWidget *page =
            pages->addPage(QString::fromLatin1(level.page), QString::fromUtf16(level.caption));
        // m.page is a pointer to member, so this assigns the form's own field for the level, which
        // other methods later use by name.
        f.*m.page = page;
        frame::DbGrid *grid = pageGrid(level.grid, page, f.*m.source);
        grid->setColumns(taxdetail::levelColumns(level.columns, level.level, f.msgPadrao));
        detailLook(grid);
        // The descriptor states the exception (the row is kept) while the grid asks for the
        // opposite (the row is cancelled), hence the negation.
        grid->setCancelsUntouchedRowOnExit(!level.keepsUntouchedRowOnExit);
        f.*m.grid = grid;
    }
}

void buildTaxPages(TfrmParamFiscCent &f)
{
    // tshImpostoPrincipal must exist by now; it is both the parent and the owner of the layout the
    // inner page control joins.
    f.pgcImposto = new frame::PageControl(QStringLiteral("pgcImposto"), f.tshImpostoPrincipal);
    f.tshImpostoPrincipal->layout()->addWidget(f.pgcImposto);
    f.tshImposto = f.pgcImposto->addPage(QStringLiteral("tshImposto"), QStringLiteral("Imposto"));
    f.dbgImposto = pageGrid("dbgImposto", f.tshImposto, f.dtsImposto);
    // Shorthand for a column that is editable and has no pick list unless told otherwise. The list
    // is taken by value and moved into the column.
    const auto column = [](const char16_t *field, bool readOnly = false,
                           QStringList pickList = {}) {
        frame::GridColumn c;
        c.fieldName = QString::fromUtf16(field);
        c.readOnly = readOnly;
        c.pickList = std::move(pickList);
        return c;
    };
    // The two origin texts come from the message catalogue, so the pick list of IDORIGEMPRODIMP
    // follows its wording: the national text first, the foreign one second. The column itself is
    // read-only.
    const rules::TaxOrigin origin = rules::TaxOrigin::fromCatalogue(f.msgPadrao);
    f.dbgImposto->setColumns({column(u"CDIMPOSTO"), column(u"NMIMPOSTO", true),
                              column(u"IDIMPOBRIGREGRA"), column(u"CDIMPOSTONFE", true),
                              column(u"IDORIGEMPRODIMP", true, {origin.national, origin.foreign})});
    // The list page was added above, ahead of the level pages, which follow in the order of the
    // descriptors.
    buildLevelPages(f, f.pgcImposto, taxdetail::levels(), taxLevelMembers());
}

void buildCfopPages(TfrmParamFiscCent &f)
{
    f.pgcCFOP = new frame::PageControl(QStringLiteral("pgcCFOP"), f.tshCFOP);
    f.tshCFOP->layout()->addWidget(f.pgcCFOP);
    buildLevelPages(f, f.pgcCFOP, cfop::levels(), cfopLevelMembers());
}

void buildGroupAndMessagePages(TfrmParamFiscCent &f)
{
    f.dbgGrupoFiscal = pageGrid("dbgGrupoFiscal", f.tshGrupoFiscal, f.dtsGrupoFiscal);
    frame::GridColumn code;
    code.fieldName = QStringLiteral("CDGRUPOFISC");
    code.buttonStyle = frame::GridColumn::ButtonStyle::None;  // ellipsis only while inserting
    frame::GridColumn name;
    name.fieldName = QStringLiteral("DSGRUPOFISC");
    name.readOnly = true;  // the registry's description
    f.dbgGrupoFiscal->setColumns({code, name});

    f.dbgMensagem = pageGrid("dbgMensagem", f.tshMensagem, f.dtsMensagemRegra);
    frame::GridColumn text;
    text.fieldName = QStringLiteral("DSMENSREGRAFISC");
    text.buttonStyle = frame::GridColumn::ButtonStyle::Ellipsis;
    f.dbgMensagem->setColumns({text});
}

}  // namespace

void buildLowerArea(TfrmParamFiscCent &f)
{
    // Created without a parent; it gets one when stacked() moves it into the lower box.
    f.pgcDadosFiscais = new frame::PageControl(QStringLiteral("pgcDadosFiscais"));
    f.tshImpostoPrincipal = f.pgcDadosFiscais->addPage(QStringLiteral("tshImpostoPrincipal"),
                                                       QStringLiteral("Imposto"));
    f.tshCFOP = f.pgcDadosFiscais->addPage(QStringLiteral("tshCFOP"),
                                           QStringLiteral("Código Fiscal de Operação (CFOP)"));
    f.tshGrupoFiscal = f.pgcDadosFiscais->addPage(QStringLiteral("tshGrupoFiscal"),
                                                  QStringLiteral("Grupo Fiscal"));
    f.tshMensagem =
        f.pgcDadosFiscais->addPage(QStringLiteral("tshMensagem"), QStringLiteral("Mensagens"));
    // The three builders dereference the tsh pages assigned above, so they cannot run earlier.
    buildTaxPages(f);
    buildCfopPages(f);
    buildGroupAndMessagePages(f);

    // The rule grid leaves the base form's page for the upper half of a splitter.
    f.pageLayout->removeWidget(f.dbgPadrao);
    auto *splitter = new QSplitter(Qt::Vertical, f.tshPadrao);
    splitter->setObjectName(QStringLiteral("splRegra"));
    // Neither half can be dragged down to nothing, so both grids stay reachable with the mouse.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(stacked(
        splitter, heading("panRegraFiscal", QStringLiteral("Regra Fiscal"), nullptr), f.dbgPadrao));
    splitter->addWidget(
        stacked(splitter, heading("panDadosFiscais", QStringLiteral("Dados Fiscais"), nullptr),
                f.pgcDadosFiscais));
    // The factors weigh how the two halves share height on a resize: index 0 is the rule grid with
    // weight 1, index 1 the detail pages with weight 2. The indexes follow the order of the
    // addWidget calls above.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    f.pageLayout->addWidget(splitter, 1);
}

}  // namespace paramfisccent
