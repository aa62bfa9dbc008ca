/*
 * Sends a level's changes to the server from its record set's events. After a post, the record and
 * its messages go in one request, and the follow-ups depend on which of the two was sent; after a
 * delete, only the record's change goes. Scrolling clears the messages of the row left behind.
 * Descriptor flags choose the order of the follow-ups.
 */
#include "taxdetail/LevelSave.h"

#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"

using namespace Qt::StringLiterals;

namespace taxdetail {

namespace {

const QString kSequence = u"NRSEQDADOSFISC"_s;

QString updatingText(const frame::Messages *catalogue)
{
    return catalogue ? catalogue->Msg(u"Atualizando"_s) : QString();
}

}  // namespace

LevelSave::LevelSave(const SaveDesc &desc, Parts parts) : m_desc(desc), m_parts(std::move(parts)) {}

void LevelSave::attach()
{
    // The handlers capture this object, so it must stay alive while the set can raise these
    // events.
    frame::RecordSet::Events &events = m_parts.set->events();
    events.afterPost = [this](frame::RecordSet &) { afterPost(); };
    events.afterDelete = [this](frame::RecordSet &) { afterDelete(); };
    events.afterScroll = [this](frame::RecordSet &) { afterScroll(); };
}

frame::ValueList LevelSave::recordArgs() const
{
    if (!m_desc.sendsEmptyFields)
        return {};
    // A missing callback still yields one empty argument, keeping the call's argument count.
    return {frame::Value(m_parts.emptyFields ? m_parts.emptyFields() : QString())};
}

frame::ValueList LevelSave::messageArgs(const QString &detailKey) const
{
    frame::ValueList args;
    for (const char16_t *name : m_desc.messageArgs) {
        const QStringView field(name);
        // The key comes from the save, not from the row. With key "57" and names {NRSEQDADOSFISC,
        // F}, where F holds "A", the arguments are "57", "A".
        args << frame::Value(field == kSequence ? detailKey
                                                : m_parts.set->fieldByName(field)->asString());
    }
    return args;
}

void LevelSave::afterMessagesOnly()
{
    if (m_desc.refreshBeforeStatus) {
        m_parts.refresh();
        m_parts.statusRefresh();
    } else {
        m_parts.statusRefresh();
        m_parts.refresh();
    }
}

void LevelSave::afterPost()
{
    frame::SaveRequest request{
        .method = QString::fromLatin1(m_desc.method),
        .args = recordArgs(),
        .busyText = updatingText(m_parts.catalogue),
        .keyResult = m_desc.keyed,
        .aux = m_parts.aux,
        .messages = {.messages = m_parts.messages,
                     .method = QString::fromLatin1(m_desc.messageMethod),
                     .args = [this](const QString &key) { return messageArgs(key); },
                     .currentKey = {},
                     .afterMerge = {}}};
    // An unkeyed level leaves this callback empty.
    if (m_desc.keyed)
        request.messages.currentKey = [this] {
            return m_parts.set->fieldByName(kSequence)->asString();
        };
    request.followUps = [this](const frame::SaveOutcome &outcome) {
        // No record sent: if messages went alone, only their refreshes run; if nothing went,
        // nothing follows.
        if (!outcome.sent) {
            if (outcome.messagesSent)
                afterMessagesOnly();
            return;
        }
        if (outcome.messagesSent && m_desc.emptiesMessagesWithRecord)
            m_parts.messages->createEmpty();
        afterRecordSave();
        // The reload precedes the locate, which has to search the new rows for the saved key.
        m_parts.refresh();
        if (m_desc.keyed)
            m_parts.set->locateValue(kSequence, outcome.key, true);
    };
    frame::ServerCall::save(*m_parts.net, *m_parts.set, request);
}

void LevelSave::afterRecordSave()
{
    if (m_desc.stateChangeBeforeStatus) {
        m_parts.stateChange();
        m_parts.statusRefresh();
    } else {
        m_parts.statusRefresh();
        m_parts.stateChange();
    }
}

void LevelSave::afterDelete()
{
    frame::SaveRequest request{.method = QString::fromLatin1(m_desc.method),
                               .args = recordArgs(),
                               .busyText = updatingText(m_parts.catalogue),
                               .keyResult = m_desc.keyed,
                               .aux = m_parts.aux};
    // Unlike a post, a delete is followed by no reload and no locate.
    request.followUps = [this](const frame::SaveOutcome &outcome) {
        if (outcome.sent)
            afterRecordSave();
    };
    frame::ServerCall::save(*m_parts.net, *m_parts.set, request);
}

void LevelSave::afterScroll()
{
    // Messages are kept while the record is being edited, since they still have to go with its
    // save.
    if (!m_parts.set->isEditing() && m_parts.messages)
        m_parts.messages->createEmpty();
    if (m_parts.cestMarker)
        *m_parts.cestMarker = m_parts.set->recNo();
}

}  // namespace taxdetail
