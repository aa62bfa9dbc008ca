/*
 * Builds the main window around a central MDI area and a menu bar. The window opens no screen
 * itself: the menu entry only emits openMainScreenRequested(), and whoever is connected to that
 * signal does the work. The window arrangement entries act directly on the MDI area.
 */
#include "host/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace host {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Parametrização Fiscal"));
    m_mdi->setObjectName(QStringLiteral("mdiPrincipal"));
    // QMdiArea shows no scroll bars by default; with these, a child window moved beyond the
    // visible area can still be reached.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // Needs m_mdi, because the arrangement entries connect straight to its slots.
    buildMenus();
    resize(1200, 800);
}

void MainWindow::buildMenus()
{
    QMenu *modules = menuBar()->addMenu(QStringLiteral("&Módulos"));
    QAction *open = modules->addAction(QStringLiteral("&Parametrização Fiscal Centralizada"));
    open->setObjectName(QStringLiteral("actParamFiscCent"));
    connect(open, &QAction::triggered, this, &MainWindow::openMainScreenRequested);
    modules->addSeparator();
    QAction *quit = modules->addAction(QStringLiteral("&Sair"));
    quit->setObjectName(QStringLiteral("actSair"));
    // Goes through close(), so quitting from the menu takes the same close-event path as the
    // window's own close button.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *windows = menuBar()->addMenu(QStringLiteral("&Janelas"));
    windows->addAction(QStringLiteral("&Cascata"), m_mdi, &QMdiArea::cascadeSubWindows);
    windows->addAction(QStringLiteral("&Lado a lado"), m_mdi, &QMdiArea::tileSubWindows);
}

}  // namespace host
