/*
 * Adapts the screens' lookup calls to the interaction service and settles the cases that need no
 * dialog. The Pesquisar and Pesquisar_Plus overloads all end in the record set version, which
 * splits the caption and answers an empty source itself. The busy calls pass straight through, and
 * BusyScope pairs them by its lifetime.
 */
#include "frame/core/Lookups.h"

#include "frame/core/DataSource.h"
#include "frame/core/Interaction.h"
#include "frame/core/KeyList.h"
#include "frame/core/RecordSet.h"

namespace frame {

namespace {

struct Caption
{
    QString title;
    QString emptyText;
};

Caption splitCaption(const QString &caption)
{
    const qsizetype bar = caption.indexOf(QLatin1Char('|'));
    // Only the first bar splits: "A|B|C" gives the title "A" and the text "B|C". Without a bar the
    // whole caption is the title.
    if (bar < 0)
        return {caption, QStringLiteral("Não há registros para pesquisar.")};
    return {caption.left(bar), caption.mid(bar + 1)};
}

}  // namespace

bool Pesquisar(RecordSet &source, const QString &caption, bool, bool)
{
    const Caption parts = splitCaption(caption);
    if (source.isEmpty()) {
        Interaction::instance().showMessage(Interaction::Icon::Information, parts.emptyText);
        return false;
    }
    return Interaction::instance().pick(source, parts.title, parts.emptyText);
}

bool Pesquisar_Plus(RecordSet &source, const QString &caption, bool a, bool b)
{
    return Pesquisar(source, caption, a, b);
}

bool Pesquisar(DataSource &source, const QString &caption, bool a, bool b)
{
    RecordSet *set = source.dataSet();
    return set && Pesquisar(*set, caption, a, b);
}

bool Pesquisar_Plus(DataSource &source, const QString &caption, bool a, bool b)
{
    return Pesquisar(source, caption, a, b);
}

bool PesquisaLista(RecordSet &source, const QString &keyField, const QString &title, QString &list,
                   bool)
{
    if (source.isEmpty()) {
        Interaction::instance().showMessage(Interaction::Icon::Information,
                                            QStringLiteral("Não há registros para selecionar."));
        return false;
    }
    // The dialog edits this copy, so a cancelled choice cannot alter the caller's list.
    QStringList chosen = splitKeyList(list);
    if (!Interaction::instance().pickMany(source, keyField, title, chosen))
        return false;
    list = joinKeyList(chosen);
    return true;
}

void Procura(RecordSet &source)
{
    source.completeRows();  // the find covers the whole list, also one still arriving
    Interaction::instance().find(source);
}

int MsgAlertEx(const QString &text, int type, const QStringList &captions, int highIndex, int, int,
               int)
{
    // With three captions, a highIndex of 1 keeps the first two, while -1 or 3 keeps all three.
    const QStringList shown =
        highIndex >= 0 && highIndex < captions.size() ? captions.mid(0, highIndex + 1) : captions;
    return Interaction::instance().msgAlertEx(text, type, shown, 0);
}

void ActiveShowAvi(QWidget *, int kind, const QString &text)
{
    Interaction::instance().busyOn(kind, text);
}

void DeactiveShowAvi()
{
    Interaction::instance().busyOff();
}

BusyScope::BusyScope(int kind, const QString &text) : m_on(kind >= 0)
{
    if (m_on)
        ActiveShowAvi(nullptr, kind, text);
}

BusyScope::~BusyScope()
{
    // Hides only what the constructor showed; otherwise a scope with a negative kind would end an
    // outer indicator.
    if (m_on)
        DeactiveShowAvi();
}

}  // namespace frame
