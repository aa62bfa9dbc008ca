#pragma once

#include <QStringView>
#include <QTabWidget>

#include <functional>

namespace frame {

// A tab widget whose pages are addressed by object name ("tshImposto").
//
// Like the page controls the screens were written for, only a change made by the user
// (click, keyboard) runs OnChanging / OnChange; setting the active page from code is
// silent, so a screen runs its change step itself when it wants it. A disabled page
// cannot be chosen by the user but stays the active page when it already was one.
class PageControl final : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(const QString &name, QWidget *parent = nullptr);

    // Adds a page (a plain widget named `name`) and returns it for the caller's layout.
    QWidget *addPage(const QString &name, const QString &caption);
    QWidget *page(QStringView name) const;  // nullptr when absent
    QWidget *pageAt(int index) const { return widget(index); }

    QWidget *activePage() const { return currentWidget(); }
    QString activePageName() const;
    void setActivePage(QStringView name);  // silent; ignored for an unknown name
    void setActivePage(QWidget *page);

    bool isPageEnabled(QStringView name) const;
    bool isPageEnabled(QWidget *page) const;
    void setPageEnabled(QStringView name, bool enabled);
    void setPageEnabled(QWidget *page, bool enabled);

    // Runs before a user change; returning false keeps the current page.
    std::function<bool()> OnChanging;
    // Runs after a user change.
    std::function<void()> OnChange;

Q_SIGNALS:
    void pageChanged();  // emitted with OnChange

private:
    void userChanged(int index);
    void setCurrentSilently(int index);

    int m_shown = -1;  // the page the user last saw, to undo a vetoed change
    bool m_silent = false;
};

}  // namespace frame
