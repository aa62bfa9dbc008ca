#pragma once

#include <QChar>
#include <QString>

class QPixmap;
class QWidget;

namespace frame {
class DataSource;
class DbGrid;
class Messages;
class PageControl;
class Query;
class RecordSet;
struct DrawCellInfo;
}  // namespace frame

namespace rules {

class PagesController;
class TaxListController;

// The tax grid (dbgImposto): the code column's check and search, the mandatory flag's
// check box, the origin column's two letters and the keys that leave the grid.
class TaxGridController final
{
public:
    struct Parts
    {
        frame::DbGrid *grid = nullptr;  // dbgImposto
        frame::RecordSet *taxes = nullptr;
        frame::Query *taxLookup = nullptr;  // qryPesqImposto, for the search
        frame::DataSource *lookupSource = nullptr;
        frame::DbGrid *rulesGrid = nullptr;  // Alt+PageUp
        frame::PageControl *pgcDadosFiscais = nullptr;
        frame::PageControl *pgcImposto = nullptr;
        QWidget *tshCFOP = nullptr;           // Shift+Right
        QWidget *tshImpostoPadrao = nullptr;  // Ctrl+Right
        const QPixmap *imgCheck = nullptr;
        const QPixmap *imgUncheck = nullptr;
        const frame::Messages *messages = nullptr;
    };

    TaxGridController(Parts parts, TaxListController &taxes, PagesController &pages);

private:
    void dbgImpostoColEnter();
    void dbgImpostoColExit();
    void dbgImpostoCellClick(const QString &fieldName);
    void dbgImpostoDrawColumnCell(const frame::DrawCellInfo &cell);
    void dbgImpostoEditButtonClick();
    void dbgImpostoKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void dbgImpostoKeyPress(QChar &key);
    void toggleMandatoryTax();      // click or space on IDIMPOBRIGREGRA
    void typeTaxOrigin(QChar key);  // "E" or "N" typed in the origin column

    Parts m_parts;
    TaxListController &m_taxes;
    PagesController &m_pages;
};

}  // namespace rules
