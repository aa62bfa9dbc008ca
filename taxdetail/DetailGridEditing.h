#pragma once

#include "frame/widgets/GridColumn.h"
#include "taxdetail/KeyCodes.h"
#include "taxdetail/LevelLayout.h"

#include <QChar>
#include <QString>

#include <functional>

class QPixmap;
class QTimer;
class QWidget;

namespace frame {
class DbGrid;
class PageControl;
class RecordSet;
struct DrawCellInfo;
}  // namespace frame

namespace taxdetail {

struct GridLevelRules;
struct LevelDesc;
class DetailLookups;

// The keyboard and mouse of one detail grid, of a tax detail level (dbgImpostoPadrao, dbgNCM,
// dbgImpostoProduto) or of a CFOP level (dbgPadraoCFOP, dbgNCMCFOP, dbgCFOP): check boxes
// toggled by click or space bar, codes typed as single keys, the keys that clear a reference
// or jump to another page, the lookup of a cell by its button or a double click, and the
// buttons and key mask that follow the record set's state. The six grids share this class;
// what sets a level apart is its row of grid rules, its jumps and its columns. The grid's
// column exit is the level's checks' and is not touched here.
class DetailGridEditing final
{
public:
    struct Images
    {
        const QPixmap *check = nullptr;  // imgCheck
        const QPixmap *uncheck = nullptr;
        const QPixmap *green = nullptr;  // imgVerde, a record with messages
        const QPixmap *red = nullptr;
    };
    // Where the page keys lead: pages of `pgcDadosFiscais` and of the level's page control.
    // A key without a page does nothing special (Ctrl+Left may still be swallowed).
    struct Jumps
    {
        frame::DbGrid *rulesGrid = nullptr;  // Alt+PageUp
        frame::PageControl *dataPages = nullptr;
        QWidget *shiftRightPage = nullptr;  // the CFOP page, or "Grupo Fiscal" from the CFOPs
        frame::PageControl *levelPages = nullptr;  // pgcImposto, pgcCFOP
        QWidget *ctrlLeftPage = nullptr;   // the tab on the left ("Imposto" from the default)
        QWidget *ctrlRightPage = nullptr;  // none but at the default level
        // Makes a page of a page control active and loads its list, when it is enabled.
        std::function<void(frame::PageControl *, QWidget *)> showIfEnabled = {};
    };
    struct Parts
    {
        frame::RecordSet *set = nullptr;
        frame::DbGrid *grid = nullptr;
        QTimer *exemptionTimer = nullptr;  // timBuscaMotivoDesonera
        DetailLookups *lookups = nullptr;
        Images images = {};
        Jumps jumps = {};
        // The level's grid rules; none: the tax detail grid's of the level.
        const GridLevelRules *rules = nullptr;
    };

    DetailGridEditing(const LevelDesc &desc, const Parts &parts);

    // The toggle rule on a flag of the current record (click and space bar).
    void toggle(const QString &fieldName);

private:
    void colEnter();
    void cellClick(const frame::GridColumn &column);
    void drawCell(const frame::DrawCellInfo &cell) const;
    void keyDown(int &key, Qt::KeyboardModifiers modifiers);
    void keyPress(QChar &key);
    void stateChanged();
    void lookup();

    // Key-down steps (DetailGridKeys.cpp).
    bool pageKey(int key, Qt::KeyboardModifiers modifiers);
    void clearReference(const QString &fieldName);
    // Key-press steps.
    bool filterKeyField(QChar key) const;
    void filterRange(QChar &key) const;
    void typeCode(const QString &fieldName, QChar &key);
    void writeCode(const QString &fieldName, const QString &code);

    // After a click or the space bar toggled a flag: the record posted at once where the
    // level's grid does so.
    void postToggled();

    bool inserting() const;
    bool editing() const;
    void ensureEditing();
    bool pmcBase() const;
    void applyPmcButton(const QString &fieldName);
    void applyStateButton(const QString &fieldName);

    const LevelDesc &m_desc;
    const GridLevelRules &m_rules;
    Parts m_parts;
    ExemptionReasonKeys m_exemption;
};

// The check-box columns of the three grids.
bool isCheckBoxColumn(QStringView fieldName);

}  // namespace taxdetail
