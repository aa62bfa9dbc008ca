#pragma once

#include <QPointer>
#include <QToolButton>

#include <functional>

namespace frame {

class Query;
class RecordSet;

// A lookup button: a click runs OnBeforePesq (the screen prepares the list), opens the
// list of its query (closed and opened again) or record set in the in-house picker with
// its title and empty-list text, and runs OnAfterPesq when a row was chosen (the chosen
// row is then the source's current row). Everything runs guarded.
class BtnPesquisa final : public QToolButton
{
    Q_OBJECT
public:
    explicit BtnPesquisa(const QString &name, QWidget *parent = nullptr);

    void setQuery(Query *query);
    void setRecordSet(RecordSet *set);
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    void setEmptyText(const QString &text) { m_emptyText = text; }
    QString emptyText() const { return m_emptyText; }

    // Runs the lookup as a click does; true when a row was chosen.
    bool pesquisar();

    std::function<void()> OnBeforePesq;
    std::function<void()> OnAfterPesq;

private:
    RecordSet *source() const;

    QPointer<Query> m_query;
    QPointer<RecordSet> m_set;
    QString m_title;
    QString m_emptyText;
};

}  // namespace frame
