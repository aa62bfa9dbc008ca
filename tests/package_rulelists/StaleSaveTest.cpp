#include "RuleListsScreen.h"

#include "server/errors/Errors.h"

using namespace Qt::StringLiterals;
using State = frame::RecordSet::State;

namespace {

QString changeSalesMessage(const QString &text)
{
    return u"UPDATE MENSREGRAFISC SET DSMENSREGRAFISC = '%1' WHERE CDREGRAFISC = '0000000001'"_s
        .arg(text);
}

}  // namespace

// A change to a row someone else changed or removed since the list was loaded: the server
// answers with its conflict and keeps nothing of it, and here the change stays pending as
// the user left it, the rule still active and the duplicates as they were.
TEST_F(RuleListsScreenTest, AStaleSaveShowsTheConflictAndKeepsTheChangePending)
{
    const auto remove = [&] {
        interaction.answerButton(6);  // "Confirma a exclusão do registro?"
        press(form->mnuExcluir);
    };
    const struct
    {
        const char *name;
        bool groups;                   // otherwise the sales rule's messages
        QString behind;                // what another user did
        std::function<void()> change;  // what the user does here
        QStringList shownAfter;        // the list as the refusal leaves it
        QStringList storedAfter;
    } cases[] = {
        {"group deleted",
         true,
         u"DELETE FROM GRUPOFISCREGRA WHERE CDREGRAFISC = '0000000002' AND CDGRUPOFISC = '003'"_s,
         [&] {
             ASSERT_TRUE(form->cdsGrupoFiscal->locateValue(u"CDGRUPOFISC", u"003"_s));
             remove();
         },
         {u"001"_s},
         {u"001"_s}},
        {"message changed",
         false,
         changeSalesMessage(u"De outro usuário"_s),
         [&] {
             press(form->mnuAlterar);
             form->cdsMensagemRegra->fieldByName(u"DSMENSREGRAFISC")->setAsString(u"Minha"_s);
             press(form->mnuConfirmar);
         },
         {u"Minha"_s},
         {u"De outro usuário"_s}},
        {"message deleted",
         false,
         changeSalesMessage(u"Mudada outra vez"_s),
         remove,
         {},
         {u"Mudada outra vez"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.groups)
            showRuleList(kGroupedRule, form->tshGrupoFiscal, form->dbgGrupoFiscal);
        else
            showRuleList(kSalesRule, form->tshMensagem, form->dbgMensagem);
        frame::RecordSet &list = c.groups ? *form->cdsGrupoFiscal : *form->cdsMensagemRegra;
        const char16_t *shown = c.groups ? u"CDGRUPOFISC" : u"DSMENSREGRAFISC";
        const QStringList duplicates = column(*form->cdsAuxGrupoFiscal, u"CDGRUPOFISC");
        exec(c.behind);
        c.change();
        EXPECT_EQ(lastMessage(), server::ConflictError::defaultText());
        EXPECT_TRUE(interaction.texts().filter(u"desativada"_s).isEmpty());
        EXPECT_EQ(list.dsState(), State::Browse);
        EXPECT_EQ(list.changeCount(), 1);
        EXPECT_EQ(column(list, shown), c.shownAfter);
        EXPECT_EQ(c.groups ? storedGroups() : storedMessages(), c.storedAfter);
        EXPECT_EQ(column(*form->cdsAuxGrupoFiscal, u"CDGRUPOFISC"), duplicates);
        EXPECT_EQ(text(*form->cdsRegra, u"IDATIVREGRAFISC"), u"S"_s);
        EXPECT_EQ(storedActive(c.groups ? kGroupedRule : kSalesRule), u"S"_s);
        list.cancelUpdates();
    }
}
