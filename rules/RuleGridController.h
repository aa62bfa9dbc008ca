#pragma once

#include <QChar>
#include <QString>

class QPixmap;

namespace frame {
class DbGrid;
class Messages;
class NetConnection;
class RecordSet;
struct DrawCellInfo;
}  // namespace frame

namespace rules {

class PagesController;
class RuleListController;

// The rule grid's cells and keys (dbgPadrao): the column checks, the tax group search,
// the check boxes, and the keys that leave the grid or that the key fields swallow.
class RuleGridController final
{
public:
    struct Parts
    {
        frame::DbGrid *grid = nullptr;  // dbgPadrao
        frame::RecordSet *rules = nullptr;
        frame::NetConnection *net = nullptr;
        frame::RecordSet *agrupImpostos = nullptr;  // the tax group search list
        const QPixmap *imgCheck = nullptr;
        const QPixmap *imgUncheck = nullptr;
        const frame::Messages *messages = nullptr;
    };

    RuleGridController(Parts parts, RuleListController &ruleList, PagesController &pages);

private:
    void dbgPadraoColEnter();
    void dbgPadraoColExit();
    void dbgPadraoEditButtonClick();
    void dbgPadraoCellClick(const QString &fieldName);
    void dbgPadraoDrawColumnCell(const frame::DrawCellInfo &info);
    void dbgPadraoKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void dbgPadraoKeyPress(QChar &key);
    void toggleRuleFlag(const QString &fieldName);  // click or space on a check-box cell

    Parts m_parts;
    RuleListController &m_ruleList;
    PagesController &m_pages;
};

}  // namespace rules
