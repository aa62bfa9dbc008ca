#pragma once

class QMdiArea;
class QWidget;

namespace frame::launch {

// The host's main window is the top-level widget named "frmPrincipal"; its MDI area is the
// child named "mdiPrincipal". Without a host (tools, tests) screens are top-level windows.
QWidget *hostMainWindow();
QMdiArea *hostMdiArea();

// The window that carries the form's state: its MDI child window, or the form itself.
QWidget *frameOf(QWidget *form);

// Shows a non-modal screen as a child window of the host (once added, it stays there) and
// brings it to the front.
void showChild(QWidget *form);
// Window state "normal": restores a minimised or maximised screen.
void setWindowStateNormal(QWidget *form);
// Centres a modal screen on the host's main window.
void centreOnHost(QWidget *form);
// Releases a screen, with its MDI child window when it has one.
void releaseForm(QWidget *form);

}  // namespace frame::launch
