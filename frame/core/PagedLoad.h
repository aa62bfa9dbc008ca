#pragma once

#include "frame/wire/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace frame {

class NetConnection;
class RecordSet;

// A long list read from the server a page at a time, so its first rows show before the
// rest has arrived. The method pages by key: after its own arguments it takes the key of the
// last row the caller holds ("" for the first page) and the page's size (an int32); a page
// shorter than its size is the last one.
//
// load() reads the first page as ServerCall::loadInto reads a whole list (same check, same
// events). The pages after it are appended (RecordSet::appendTable) from the event loop, one
// page per turn of a zero timer, never from a nested loop: while a modal interaction or the
// busy indicator is up, or the record set is not browsing, the next page waits. What needs
// the whole list (find, locate, filter, edits) calls complete() first, which reads what is
// left at once behind the busy indicator. Errors propagate as the load's do; a page that
// failed stops the pages after it and leaves the rows read so far.
class PagedLoad final : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString method{};
        ValueList args{};    // the method's own arguments, before the paging ones
        QString keyField{};  // the field the list is ordered and paged by
    };
    static constexpr int kFirstPage = 500;
    static constexpr int kLargestPage = 16000;  // pages double from the first up to this

    PagedLoad(NetConnection &net, RecordSet &set, QObject *parent = nullptr);
    ~PagedLoad() override;

    // The first page into the record set, replacing what it held; pages of a load still
    // under way are dropped first.
    void load(const Request &request, int busyKind = 6, const QString &busyText = QString());
    void complete();  // every page still to come, now
    void cancel();    // the pages still to come are not read
    bool isComplete() const { return !m_pending; }

Q_SIGNALS:
    void completed();  // the last page is in

private:
    void onTimer();
    // Reads one page: the first replaces the record set's rows, the others are appended.
    // A page shorter than asked ends the load.
    void readPage(int size, bool first);
    bool canAppendNow() const;

    NetConnection &m_net;
    RecordSet &m_set;
    QPointer<RecordSet> m_guard;  // the set may go first when both belong to one form
    Request m_request;
    QString m_lastKey;
    int m_nextSize = kFirstPage;
    bool m_pending = false;
    bool m_completing = false;
    QTimer m_timer;
};

}  // namespace frame
