#include "frame/core/PagedLoad.h"

#include "frame/core/CheckResultServ.h"
#include "frame/core/Dispatch.h"
#include "frame/core/InteractionState.h"
#include "frame/core/Lookups.h"
#include "frame/core/MensErro.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/wire/PacketTable.h"

#include <QScopeGuard>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace frame {

namespace {

// How long a page waits for a modal box or a busy call to end before it looks again.
constexpr int kRetryMs = 50;

}  // namespace

PagedLoad::PagedLoad(NetConnection &net, RecordSet &set, QObject *parent)
    : QObject(parent), m_net(net), m_set(set), m_guard(&set)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PagedLoad::onTimer);
}

void PagedLoad::load(const Request &request, int busyKind, const QString &busyText)
{
    cancel();
    m_request = request;
    m_lastKey.clear();
    m_nextSize = kFirstPage;
    const BusyScope busy(busyKind, busyText);
    readPage(m_nextSize, true);
}

void PagedLoad::cancel()
{
    if (m_pending)
        m_set.setPendingRows(nullptr);
    m_pending = false;
    m_timer.stop();
}

PagedLoad::~PagedLoad()
{
    if (m_pending && m_guard)
        m_set.setPendingRows(nullptr);
}

void PagedLoad::complete()
{
    if (!m_pending || m_completing)
        return;
    m_timer.stop();
    m_completing = true;
    const auto done = qScopeGuard([this] { m_completing = false; });
    const BusyScope busy(6);
    while (m_pending)
        readPage(m_nextSize, false);
}

bool PagedLoad::canAppendNow() const
{
    const InteractionState now = interactionState();
    return now.modalDepth == 0 && now.busyDepth == 0 && m_set.dsState() == RecordSet::State::Browse;
}

void PagedLoad::onTimer()
{
    if (!m_pending)
        return;
    if (!m_set.hasPendingRows()) {  // reloaded or closed by someone else
        m_pending = false;
        return;
    }
    if (!canAppendNow()) {
        m_timer.start(kRetryMs);
        return;
    }
    // A failure is shown as any action's is; the rows read so far stay, and the rest is
    // read by the next load.
    if (!guarded(u"PagedLoad %1"_s.arg(m_request.method), [this] { readPage(m_nextSize, false); }))
        cancel();
}

void PagedLoad::readPage(int size, bool first)
{
    ValueList args = m_request.args;
    args << Value(m_lastKey) << Value::fromInt32(size);
    const Value payload = CheckResultServ(m_net.call(m_request.method, args), true, CheckValue);
    if (!payload.is(Value::Kind::Packet))
        MensErro(u"O servidor de aplicação respondeu a %1 sem os dados esperados."_s.arg(
                     m_request.method),
                 true);
    const TablePtr page = payload.toTable();
    if (!first)
        m_set.appendTable(page);  // refuses before anything changed
    const int key = indexOfField(page->fields(), m_request.keyField);
    const bool last = page->rowCount() < size || key < 0;
    if (!last)
        m_lastKey = page->cell(page->rowCount() - 1, key).toString();
    m_nextSize = std::min(size * 2, kLargestPage);
    m_pending = !last;
    if (m_pending)
        m_timer.start(0);
    else if (!first)
        m_set.setPendingRows(nullptr);
    // The first page's load runs the record set's events (its after-scroll loads the rule's
    // lists): whatever they throw, the pages after it still come.
    if (first) {
        const auto awaitRest = qScopeGuard([this] {
            if (m_pending)
                m_set.setPendingRows([this] { complete(); });
        });
        m_set.loadTable(page);
    }
    if (last)
        Q_EMIT completed();
}

}  // namespace frame
