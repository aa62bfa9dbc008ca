#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace frame {

class DataSource;
class RecordSet;

// The in-house lookups, message box and busy indicator, as thin calls on the interaction
// service (Interaction.h). They never open anything themselves, so scripted tests see
// every one of them.

// Single choice from `source`. `caption` is the title and the text shown when the list is
// empty, joined by "|" ("Produto|Não há produto cadastrado."). An empty list shows that
// text and returns false. True when a row was chosen; it is then the source's current
// row. The two switches of the screens' calls are accepted and not used.
bool Pesquisar(RecordSet &source, const QString &caption, bool = false, bool = true);
bool Pesquisar_Plus(RecordSet &source, const QString &caption, bool = false, bool = true);
// The same on a data source's record set (false, showing nothing, when it has none).
bool Pesquisar(DataSource &source, const QString &caption, bool = false, bool = true);
bool Pesquisar_Plus(DataSource &source, const QString &caption, bool = false, bool = true);

// Multiple choice of `keyField` values, starting from the keys already in `list` (the text
// of KeyList.h). True when confirmed; `list` then holds the chosen keys. Cancelled, or an
// empty source, leaves `list` unchanged and returns false.
bool PesquisaLista(RecordSet &source, const QString &keyField, const QString &title, QString &list,
                   bool = false);

// Find dialog over `source`: a found row becomes its current row.
void Procura(RecordSet &source);

// Message box with the buttons `captions` (those up to index `highIndex`; all when it is
// out of range). Returns 10 + the pressed button's index, or another value when the box
// was closed otherwise. The last three arguments of the screens' calls are not used.
int MsgAlertEx(const QString &text, int type, const QStringList &captions, int highIndex, int = 1,
               int = 0, int = 0);

// Busy indicator over the host's main window. `form` and `kind` name the caller and the
// animation in the screens' calls; one look serves all of them. Calls nest: the indicator
// goes when every ActiveShowAvi has had its DeactiveShowAvi.
void ActiveShowAvi(QWidget *form, int kind, const QString &text = QString());
void DeactiveShowAvi();

// ActiveShowAvi for a scope: hidden on every way out, exceptions included. A negative kind
// shows nothing (loads that run without an indicator).
class BusyScope
{
public:
    explicit BusyScope(int kind, const QString &text = QString());
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool m_on;
};

}  // namespace frame
