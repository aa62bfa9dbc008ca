#include "RuleListsScreen.h"

#include "copyexport/Cli_vtr80914.h"
#include "copyexport/TfrmMsgRegraFisc.h"
#include "frame/widgets/CellEditor.h"
#include "frame/widgets/MaskEdit.h"

using namespace Qt::StringLiterals;
using State = frame::RecordSet::State;

namespace {

const QString kRequired = u"Descrição da mensagem deve ser informada."_s;

}  // namespace

// The main screen's check of a detail row's new message: only an insert is checked, and
// the text is the one in the message editor's cell while it is open (an uncommitted text
// counts), the row's own otherwise.
TEST_F(RuleListsScreenTest, ADetailRowsNewMessageMustHaveAText)
{
    frame::RecordSet &messages = *form->cdsMensagem;
    messages.createEmpty();
    const struct
    {
        const char *name;
        bool insert;  // otherwise an edit of a stored row
        QString text;
        bool refused;
    } cases[] = {
        {"new, empty", true, QString(), true},
        {"new, blanks", true, u"   "_s, true},
        {"new, with text", true, u"Mensagem"_s, false},
        {"edited to empty", false, QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        interaction.clear();
        if (c.insert)
            messages.append();
        else
            messages.edit();
        messages.fieldByName(u"DSMENSAGEM")->setValue(c.text);
        EXPECT_EQ(act([&] { messages.post(); }), !c.refused);
        EXPECT_EQ(interaction.texts(), c.refused ? QStringList{kRequired} : QStringList());
        EXPECT_EQ(messages.dsState(), c.refused ? State::Insert : State::Browse);
        messages.cancel();
    }

    // In the editor, the text still in the cell's editor is what counts.
    form->pgcDadosFiscais->setCurrentWidget(form->tshImpostoPrincipal);
    ASSERT_TRUE(form->cdsImposto->locateValue(u"CDIMPOSTO", u"01"_s));
    QStringList refusals;
    bool ran = false;
    interaction.answerModal([&](QWidget *w) {
        auto *editor = qobject_cast<TfrmMsgRegraFisc *>(w);
        if (!editor)
            return 0;
        ran = true;
        frame::DbGrid &grid = *editor->dbgPadrao;
        for (const QString &typed : {QString(), u"Digitada"_s}) {
            interaction.clear();
            editor->sbtIncluirClick();
            grid.openEditor();
            auto *cell = grid.findChild<frame::CellEditor *>();
            EXPECT_TRUE(cell);
            if (cell)
                QTest::keyClicks(cell->lineEdit(), typed);
            act([&] { messages.post(); });
            refusals << interaction.texts().join(u'|');
        }
        grid.cancelEditor();
        messages.cancel();
        messages.cancelUpdates();
        editor->close();
        return 0;
    });
    EXPECT_TRUE(act([] { Cli_vtr80914::CriaMsgRegraFisc(u"IP"_s); }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(refusals, (QStringList{kRequired, QString()}));
}
