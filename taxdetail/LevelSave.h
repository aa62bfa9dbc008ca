#pragma once

#include "frame/wire/Value.h"
#include "taxdetail/LevelDesc.h"

#include <QString>

#include <functional>

namespace frame {
class Messages;
class NetConnection;
class RecordSet;
}  // namespace frame

namespace taxdetail {

// What a tax detail or CFOP level sends when a record is accepted or deleted, and what
// it does when its grid moves: the record's delta with the level's save method, then the
// messages edited for the record with its message save, followed by the rule's status
// refresh, the level's reload and, for a keyed level, the return to the saved record. The
// comparison copy follows only a save the server accepted; a refused change stays pending
// and goes with the level's next save.
class LevelSave final
{
public:
    struct Parts
    {
        frame::NetConnection *net = nullptr;
        frame::RecordSet *set = nullptr;
        frame::RecordSet *aux = nullptr;             // the comparison copy
        frame::RecordSet *messages = nullptr;        // cdsMensagem
        const frame::Messages *catalogue = nullptr;  // "Atualizando"
        std::function<void()> statusRefresh;         // an active rule is made inactive
        std::function<void()> stateChange;           // toolbar and page state from the level's
        std::function<void()> refresh;         // the level reloaded, as the refresh action does
        std::function<QString()> emptyFields;  // the NCM's list of its last accepted record
        int *cestMarker = nullptr;             // the record the grid last arrived on
    };

    LevelSave(const SaveDesc &desc, Parts parts);

    // Hooks the after-post, after-delete and after-scroll events of the level's record set.
    void attach();

    void afterPost();
    void afterDelete();
    void afterScroll();

private:
    frame::ValueList recordArgs() const;
    frame::ValueList messageArgs(const QString &detailKey) const;
    void afterMessagesOnly();
    void afterRecordSave();  // the status refresh and the state change, in the level's order

    const SaveDesc &m_desc;
    Parts m_parts;
};

}  // namespace taxdetail
