#pragma once

#include "frame/wire/Value.h"

#include <QString>

#include <functional>

namespace frame {

class NetConnection;
class RecordSet;

// What a save did, for the follow-ups the screen runs after it.
struct SaveOutcome
{
    bool sent = false;          // the record set's delta went to the server
    bool messagesSent = false;  // the message rows went with it
    QString key;                // the key the server assigned (key saves); "" otherwise
};

// Message rows saved with a detail record set (cdsMensagem and its SetMsg... method).
struct MessageSave
{
    RecordSet *messages = nullptr;  // none: no message step
    QString method;
    // Arguments after the delta, given the detail's key: the key the detail's own save just
    // returned, or currentKey() when only the messages were pending.
    std::function<ValueList(const QString &detailKey)> args;
    std::function<QString()> currentKey;
    std::function<void()> afterMerge;  // e.g. close and recreate the message record set
};

struct SaveRequest
{
    // Every member has an initialiser, so a designated initialiser may leave any out.
    QString method{};
    ValueList args{};              // the catalogued arguments after the delta
    QString busyText{};            // the screen's "Atualizando" text
    bool keyResult = false;        // check kind 10: the result is the saved row's key
    RecordSet *aux = nullptr;      // comparison copy, reloaded from the record set on success
    bool auxOnlyWhenSent = false;  // reload the copy only when something was sent
    MessageSave messages{};
    // Run behind the busy indicator after a save that raised no error, also when nothing
    // was pending.
    std::function<void(const SaveOutcome &)> followUps{};
};

// The load and save conventions every screen uses with the server's record-set methods.
// Errors propagate (ConnectionError, or the silent abort of CheckResultServ after it
// showed the server's text); the busy indicator is hidden on every path.
class ServerCall final
{
public:
    static constexpr int noBusy = -1;  // busy kind of the loads that show no indicator

    // Opens the connection behind the busy indicator (kind 0, no text); a failure hides
    // the indicator and propagates, so the screen that asked does not open.
    static void connect(NetConnection &net);

    // Calls `method`, checks the answer (kind 0) and loads the data packet into `target`,
    // then copies it into `aux`. On any error `target` and `aux` keep their content.
    static void loadInto(NetConnection &net, RecordSet &target, const QString &method,
                         const ValueList &args, int busyKind = 6,
                         const QString &busyText = QString(), RecordSet *aux = nullptr);
    // The same for answers the caller picks apart (getImpostos, getImpostoGeral): the
    // checked value.
    static Value loadValue(NetConnection &net, const QString &method, const ValueList &args,
                           int busyKind = 6, const QString &busyText = QString());

    // Sends the pending changes of `set` (delta first, then request.args) when there are
    // any, merges its change log, saves the message rows, runs the follow-ups and reloads
    // the comparison copy. When the server refuses, the change stays pending and the row
    // stays as the user left it.
    static SaveOutcome save(NetConnection &net, RecordSet &set, const SaveRequest &request);
};

}  // namespace frame
