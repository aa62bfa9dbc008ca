#pragma once

#include <QChar>

#include <functional>

class QWidget;

namespace frame {
class DbGrid;
class PageControl;
}  // namespace frame

namespace rules {

// The keys of the grids of a rule's fiscal groups and messages: Ctrl+Delete is the
// toolbar's, Alt+PageUp goes back to the rule grid, Ctrl+Left and Ctrl+Right to the page
// beside (when it is enabled), and a key field takes typing only while its row is inserted.
class RuleChildGridKeys final
{
public:
    struct Parts
    {
        frame::DbGrid *grid = nullptr;
        frame::DbGrid *rulesGrid = nullptr;   // dbgPadrao
        frame::PageControl *pages = nullptr;  // pgcDadosFiscais
        QWidget *ctrlLeftPage = nullptr;      // none: the key is the grid's own
        QWidget *ctrlRightPage = nullptr;
        // Shows a page of `pages` when it is enabled, with its change step.
        std::function<void(frame::PageControl *pages, QWidget *page)> showIfEnabled;
    };

    explicit RuleChildGridKeys(Parts parts);

private:
    void keyDown(int &key, Qt::KeyboardModifiers modifiers);
    void keyPress(QChar &key);

    Parts m_parts;
};

}  // namespace rules
