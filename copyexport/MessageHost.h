#pragma once

#include <QPointer>

#include <functional>

namespace frame {
class Messages;
class NetConnection;
class Query;
class RecordSet;
}  // namespace frame

// What the message editor uses of the main screen, which sets it while it is open: the
// connection, the message rows it edits (cdsMensagem, whose new rows the main screen
// checks), the registered messages offered for a choice (qryMensagem), the catalogue whose
// texts the choice shows, and the detail record sets the contexts name.
struct MessageHost
{
    frame::NetConnection *net = nullptr;
    frame::RecordSet *messages = nullptr;
    frame::Query *registered = nullptr;
    const frame::Messages *catalogue = nullptr;
    std::function<frame::RecordSet *(const char *setName)> detailSet;
    std::function<void()> refreshGrids;  // the detail grids repainted

    bool isSet() const { return net && messages && catalogue && detailSet; }
};
