#include "CheckFixture.h"

namespace {

class DemoRulesCheckTest : public MethodsTest
{
protected:
    QString seed() const override { return u"demo"_s; }
};

// An active demo rule with inconsistencies would show what activation refuses; the inactive
// ones give the error list something to show.
TEST_P(DemoRulesCheckTest, ActiveRulesAreConsistentAndSomeInactiveOneIsNot)
{
    const frame::DataPacket rules = load(u"GetRegra"_s, {u"T"_s, QString()});
    const int code = rules.fieldIndex(u"CDREGRAFISC");
    const int active = rules.fieldIndex(u"IDATIVREGRAFISC");
    int activeRules = 0;
    int inconsistent = 0;
    for (const frame::Row &rule : rules.rows) {
        SCOPED_TRACE(rule.at(code).toString().toStdString());
        const frame::DataPacket problems =
            load(u"getConsultaErroRegra"_s, {rule.at(code).toString()});
        if (rule.at(active).toString() == u"S") {
            ++activeRules;
            EXPECT_EQ(column(problems, "IDERRO").join(u' ').toStdString(), "");
        } else if (!problems.rows.isEmpty()) {
            ++inconsistent;
        }
    }
    EXPECT_GT(activeRules, 0);
    EXPECT_GT(inconsistent, 0);
}

INSTANTIATE_FOR_BACKENDS(DemoRulesCheckTest);

}  // namespace
