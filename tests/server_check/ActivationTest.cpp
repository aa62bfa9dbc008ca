/*
 * Checks that SetRegra refuses to turn a rule active while the rule has inconsistencies, and
 * stores the change otherwise. A case starts from a consistent rule, applies its SQL changes if it
 * has any, reads the rule through GetRegra, edits two fields of that row and sends the old and new
 * rows back as a delta with one update. Reading the rule again then shows whether the whole delta
 * was stored or none of it.
 */
#include "CheckFixture.h"

#include "server/methods/MethodsRule.h"

namespace {

constexpr int kUsesGroups = 5;  // field positions of the rule list
constexpr int kActive = 7;

class ActivationTest : public RuleCheckTest
{
protected:
    frame::Row stored(const QString &code)
    {
        const frame::DataPacket p = load(u"GetRegra"_s, {code, QString()});
        return p.rows.isEmpty() ? frame::Row() : p.rows.first();
    }

    // The delta carries one field list for both rows, so their values must stand in the order of
    // ruleFields().
    frame::rpc::Reply save(const frame::Row &before, const frame::Row &after)
    {
        frame::DeltaPacket delta;
        delta.fields = server::ruleFields();
        delta.changes = {{frame::ChangeOp::Update, before, after}};
        return call(u"SetRegra"_s, {frame::Value::fromDelta(delta)});
    }
};

struct Case
{
    const char *what;
    QStringList changes;  // made to the stored consistent rule first
    const char *usesGroups;
    const char *activeBefore;  // as stored
    const char *activeAfter;   // as sent
    bool accepted;
};

TEST_P(ActivationTest, ActivationIsRefusedWhileTheRuleHasInconsistencies)
{
    const QString noBinding = u"DELETE FROM VINCFISCREGRA WHERE CDREGRAFISC = :rule"_s;
    // Set by SQL because SetRegra would refuse this activation for a rule without a binding.
    const QString storedActive =
        u"UPDATE REGRAFISCAL SET IDATIVREGRAFISC = 'S' WHERE CDREGRAFISC = :rule"_s;
    const Case cases[] = {
        {"consistent", {}, "N", "N", "S", true},
        {"without binding", {noBinding}, "N", "N", "S", false},
        // The check sees the rule as the delta leaves it: no groups for a rule that uses them.
        {"using fiscal groups from the same save", {}, "S", "N", "S", false},
        {"an active rule's other changes are not checked",
         {noBinding, storedActive},
         "N",
         "S",
         "S",
         true},
        {"deactivating", {noBinding, storedActive}, "N", "S", "N", true},
    };
    for (int n = 0; n < int(std::size(cases)); ++n) {
        const Case &c = cases[n];
        SCOPED_TRACE(c.what);
        consistentRule(n);
        for (const QString &change : c.changes)
            run(change, n);
        // Read after the changes, so that the row sent as the old one matches what is stored,
        // including an 'S' set by storedActive.
        const frame::Row before = stored(ruleCode(n));
        ASSERT_EQ(before.value(kActive).toString(), QLatin1String(c.activeBefore));
        frame::Row after = before;
        after[kUsesGroups] = QString::fromLatin1(c.usesGroups);
        after[kActive] = QString::fromLatin1(c.activeAfter);
        const frame::rpc::Reply reply = save(before, after);
        EXPECT_EQ(reply.ok, c.accepted) << qPrintable(reply.message);
        if (c.accepted) {
            EXPECT_EQ(stored(ruleCode(n)), after);
        } else {
            EXPECT_EQ(reply.message,
                      u"A regra fiscal possui inconsistências e não pode ser ativada."_s);
            EXPECT_EQ(stored(ruleCode(n)), before);  // nothing of the delta was kept
        }
    }
}

INSTANTIATE_FOR_BACKENDS(ActivationTest);

}  // namespace
