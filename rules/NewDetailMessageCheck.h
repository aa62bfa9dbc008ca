#pragma once

#include <functional>

namespace frame {
class DbGrid;
class Messages;
class RecordSet;
}  // namespace frame

namespace rules {

// The main screen's check of a new message of a detail row (cdsMensagem): its text is read
// from the message editor's grid, where the user types it, so a text still in the cell's
// editor counts. An empty one is refused ("Mens_inf").
class NewDetailMessageCheck final
{
public:
    struct Parts
    {
        frame::RecordSet *messages = nullptr;  // cdsMensagem
        const frame::Messages *catalogue = nullptr;
        // The open message editor's grid; none while the editor is closed, when the row's
        // own text is read.
        std::function<const frame::DbGrid *()> editorGrid;
    };

    explicit NewDetailMessageCheck(Parts parts);
    ~NewDetailMessageCheck();

private:
    void cdsMensagemBeforePost();

    Parts m_parts;
};

}  // namespace rules
