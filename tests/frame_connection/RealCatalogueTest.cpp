/*
 * Runs load and save calls from a client connection through an in-process server to the methods
 * registered by the server itself. Each test gets its own database, server and connection from the
 * fixture, and the scripted interaction service records what a user would see. One test reads a
 * saved rule back through a second record set; the other lets two record sets change the same
 * rule, so that the later save is refused.
 */
#include "frame/core/Abort.h"
#include "frame/core/NetConnection.h"
#include "frame/core/RecordSet.h"
#include "frame/core/ServerCall.h"
#include "frame/core/Settings.h"
#include "server/methods/Methods.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using frame::RecordSet;
using frame::SaveRequest;
using frame::ServerCall;
using testing::HasSubstr;

namespace {

const QString updating = u"Atualizando dados no servidor..."_s;

// The real catalogue methods on the demo database: what a save sends is what the next
// load reads, and a change the server refuses stays on the client.
class RealCatalogueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The database has to be open before the server is built, because the server is given its
        // URL.
        FISCAL_OPEN_TEST_DATABASE(m_database, testsupport::Backend::SQLite);
        server::MethodTable table;
        server::registerMethods(table);
        testsupport::ServerConfig config;
        config.token = "catalogo-teste";
        config.seed = u"demo"_s;
        m_server = std::make_unique<testsupport::InProcessServer>(m_database->url(),
                                                                  std::move(table), config);
        frame::Settings::setValue(u"server/url"_s, u"127.0.0.1"_s);
        // The port is known only once the server object exists, so the settings are written after
        // it and before connect. The token must equal the one in the server's configuration.
        frame::Settings::setValue(u"server/port"_s, m_server->port());
        frame::Settings::setValue(u"server/token"_s, u"catalogo-teste"_s);
        ServerCall::connect(m_net);
    }

    void TearDown() override
    {
        // The client disconnects while the server still exists; the overridden settings are
        // dropped last, so they do not leak into the next test.
        m_net.disconnect();
        m_server.reset();
        frame::Settings::clearOverrides();
    }

    // Loads every rule and moves to an inactive one (active rules refuse edits).
    QString loadAndPickRule(RecordSet &rules)
    {
        ServerCall::loadInto(m_net, rules, u"GetRegra"_s, {u"T"_s, u""_s});
        EXPECT_TRUE(rules.locateValue(u"IDATIVREGRAFISC", u"N"_s));
        return rules.fieldText(u"CDREGRAFISC"_s);
    }

    static void rename(RecordSet &rules, const QString &name)
    {
        // The new name becomes a pending change at post; nothing reaches the server until a save.
        rules.edit();
        rules.fieldByName(u"NMREGRAFISC")->setValue(name);
        rules.post();
    }

    std::unique_ptr<testsupport::TestDatabase> m_database;
    std::unique_ptr<testsupport::InProcessServer> m_server;
    testsupport::ScriptedInteraction m_ui;
    // Built on m_ui, so it must be declared after it: members are destroyed in reverse order, and
    // the installed service then outlives its installation.
    frame::ScopedInteraction m_installed{m_ui};
    frame::NetConnection m_net;
};

TEST_F(RealCatalogueTest, SavedChangeIsReadBack)
{
    RecordSet rules(u"cdsRegra"_s);
    RecordSet aux(u"cdsAuxRegra"_s);
    const QString code = loadAndPickRule(rules);
    rename(rules, u"Operação salva – ‘teste’"_s);
    ServerCall::save(m_net, rules, SaveRequest{u"SetRegra"_s, {}, updating, false, &aux});
    EXPECT_EQ(rules.changeCount(), 0);
    // After an accepted save the comparison copy matches the saved rows, so a later comparison
    // starts from what the server stored.
    EXPECT_EQ(aux.data(), rules.data());

    RecordSet again(u"cdsVdRegra"_s);
    // A separate record set loaded by code takes its name from the server, not from the first
    // set's memory. The dash, curly quotes and accents must survive the trip both ways.
    ServerCall::loadInto(m_net, again, u"GetRegra"_s, {code, u""_s});
    ASSERT_EQ(again.recordCount(), 1);
    EXPECT_EQ(again.fieldText(u"NMREGRAFISC"_s), u"Operação salva – ‘teste’"_s);
    EXPECT_TRUE(m_ui.unexpected().isEmpty());
}

TEST_F(RealCatalogueTest, ConflictingChangeStaysPending)
{
    RecordSet first(u"cdsRegra"_s);
    RecordSet second(u"cdsRegraOutraEstacao"_s);
    // Both sets load before either saves, so the second one still holds the old name when the
    // first change is stored. Loading it after the first save would remove the conflict.
    loadAndPickRule(first);
    loadAndPickRule(second);
    rename(first, u"Primeira estação"_s);
    ServerCall::save(m_net, first, SaveRequest{u"SetRegra"_s, {}, updating});

    rename(second, u"Segunda estação"_s);
    EXPECT_THROW(ServerCall::save(m_net, second, SaveRequest{u"SetRegra"_s, {}, updating}),
                 frame::SilentAbort);
    // The refused edit is kept with the user's text, so it can still be corrected or sent again.
    EXPECT_EQ(second.changeCount(), 1);
    EXPECT_EQ(second.fieldText(u"NMREGRAFISC"_s), u"Segunda estação"_s);
    ASSERT_FALSE(m_ui.texts().isEmpty());
    EXPECT_THAT(m_ui.texts().last().toStdString(), HasSubstr("alterado ou excluído por outro"));
    // The indicator must be released on the failure path too.
    EXPECT_EQ(m_ui.busyDepth(), 0);
}

}  // namespace
