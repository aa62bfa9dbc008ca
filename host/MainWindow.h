#pragma once

#include <QMainWindow>

class QMdiArea;

namespace host {

// The host's main window ("frmPrincipal"): the package's non-modal screens live as child
// windows of its MDI area ("mdiPrincipal"); modal screens are centred on it.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdi; }

Q_SIGNALS:
    void openMainScreenRequested();

private:
    void buildMenus();

    QMdiArea *m_mdi;
};

}  // namespace host
