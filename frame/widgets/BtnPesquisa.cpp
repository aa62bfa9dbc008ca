/*
 * Runs a lookup over either a query or a plain record set. A click and a direct call to
 * pesquisar() take the same path: the screen's preparation, the reopening of a query, the picker,
 * then the follow-up if a row was chosen.
 */
#include "frame/widgets/BtnPesquisa.h"

#include "frame/core/Dispatch.h"
#include "frame/core/Lookups.h"
#include "frame/core/Query.h"

using namespace Qt::StringLiterals;

namespace frame {

BtnPesquisa::BtnPesquisa(const QString &name, QWidget *parent) : QToolButton(parent)
{
    setObjectName(name);
    setText(u"…"_s);
    setToolTip(u"Pesquisar"_s);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::clicked, this, [this] { pesquisar(); });
}

// Either setter clears the other source, so the last one called decides what source() returns.
void BtnPesquisa::setQuery(Query *query)
{
    m_query = query;
    m_set = nullptr;
}

void BtnPesquisa::setRecordSet(RecordSet *set)
{
    m_set = set;
    m_query = nullptr;
}

RecordSet *BtnPesquisa::source() const
{
    if (m_query)
        return &m_query->recordSet();
    return m_set;
}

bool BtnPesquisa::pesquisar()
{
    // Set only once the picker returns, so a run that stops earlier, as with no source, gives
    // false.
    bool chosen = false;
    guarded(objectName() + u".Pesquisar"_s, [this, &chosen] {
        // Runs before the source is read, so the handler may still change or prepare it.
        if (OnBeforePesq)
            OnBeforePesq();
        if (m_query) {
            m_query->close();
            m_query->open();
        }
        RecordSet *set = source();
        if (!set)
            return;
        // Title and empty-list text travel in one string: "Clientes" and "Nenhum" become
        // "Clientes|Nenhum".
        chosen = Pesquisar(*set, m_title + u'|' + m_emptyText);
        if (chosen && OnAfterPesq)
            OnAfterPesq();
    });
    return chosen;
}

}  // namespace frame
