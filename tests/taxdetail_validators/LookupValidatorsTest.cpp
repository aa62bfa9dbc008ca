/*
 * Runs the country, state, municipality and unit validators against a real database, once on
 * SQLite and once on PostgreSQL. SetUp points the shared database object at the backend's
 * database, creates the lookup queries and hands them to a new scene. The tests then walk tables
 * of cases: each case restarts the scene, fills the record columns the validator depends on, and
 * lets expectCheck type the code, run the check and compare message and grid column. Opened
 * databases are kept between tests, while scene, queries and shared setup are renewed for each
 * test.
 */
#include "ValidatorScene.h"

#include "db/Schema.h"
#include "db/Seed.h"
#include "frame/core/Query.h"
#include "frame/core/QueryError.h"
#include "frame/core/SharedDatabase.h"
#include "taxdetail/LookupQueries.h"
#include "tests/support/ServerFixture.h"

#include <QObject>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using taxdetail::Side;
using testsupport::Backend;

// The validators that read the suite's database, through the main screen's own lookup
// queries, on a database of each backend seeded with the public reference tables
// (countries, states, municipalities, units).

namespace {

const QString kNoMessage;

class LookupValidatorsTest : public testing::TestWithParam<Backend>
{
protected:
    // Closes the databases while the program still runs, instead of leaving them to the
    // destruction of statics at exit.
    static void TearDownTestSuite() { databases().clear(); }

    void SetUp() override
    {
        // The first access for a backend inserts an empty pointer, so opening, schema and seeding
        // happen once per backend. Later tests find the same tables, so a test must not change
        // their rows.
        std::unique_ptr<testsupport::TestDatabase> &database = databases()[GetParam()];
        if (!database) {
            FISCAL_OPEN_TEST_DATABASE(database, GetParam());
            db::createSchema(database->direct());
            db::seedReference(database->direct());
        }
        // Repeated for each test because TearDown resets the shared object.
        frame::dtmDBGeral().setup(database->connection().connectionName(),
                                  GetParam() == Backend::SQLite ? frame::DbProduct::SQLite
                                                                : frame::DbProduct::PostgreSQL);
        // Kept aside as well as given to the scene, so that a test can replace the SQL of the very
        // query the validators use.
        countries = query(u"qryPais");
        scene = std::make_unique<ValidatorScene>(
            ValidatorScene::Queries{.qryPais = countries,
                                    .qryEstado = query(u"qryEstado"),
                                    .qryMunicipio = query(u"qryMunicipio"),
                                    .qryUnidEmb = query(u"qryUnidEmb")});
    }

    void TearDown() override
    {
        // The scene goes before the shared database is reset. The queries still exist at this
        // point, as they belong to `owner`, which lives as long as the fixture.
        scene.reset();
        frame::dtmDBGeral().reset();
    }

    static std::map<Backend, std::unique_ptr<testsupport::TestDatabase>> &databases()
    {
        static std::map<Backend, std::unique_ptr<testsupport::TestDatabase>> opened;
        return opened;
    }

    // The query becomes a child of `owner`, so nobody deletes it by hand. A null result marks the
    // test as failed but does not stop it.
    frame::Query *query(QStringView name)
    {
        frame::Query *made = taxdetail::createLookupQuery(name, &owner);
        EXPECT_NE(made, nullptr);
        return made;
    }

    // Runs `check` on `field` of `level` holding `typed`, and expects its message; on a
    // refusal the grid shows the field.
    template <typename Check>
    void expectCheck(Level level, const char16_t *fieldName, const char *typed,
                     const QString &message, Check check)
    {
        frame::Field &field = scene->field(level, fieldName);
        field.setAsString(QString::fromUtf8(typed));
        const bool passed = scene->passes([&] { check(field); });
        EXPECT_EQ(passed, message.isEmpty());
        EXPECT_EQ(scene->shown(), message);
        // A passed check must leave the grid on CDMENSAGEM, so callers in a loop restart the scene
        // first; otherwise the column shown by an earlier refusal would still be selected.
        EXPECT_EQ(scene->grid(level).selectedField(),
                  passed ? u"CDMENSAGEM"_s : QString::fromUtf16(fieldName));
    }

    // Declared before `scene`, so it is destroyed after it and the scene's query pointers never
    // dangle.
    QObject owner;  // of the queries
    frame::Query *countries = nullptr;
    std::unique_ptr<ValidatorScene> scene;
};

// The country is fitted to its width, written back and named in the side's column.
TEST_P(LookupValidatorsTest, CountryIsFittedAndNamed)
{
    const QString unknown = u"País não cadastrado."_s;
    // The width is four: "132" becomes "0132" and is found, while "58" becomes "0058", is refused
    // and stays in its fitted form. `mandatory` matters for an empty code only, as "9999" is
    // refused even when optional.
    const struct
    {
        Level level;
        Side side;
        const char *typed;
        bool mandatory;
        QString message;
        const char *stored;
        QString name;  // in the side's name column afterwards
    } cases[] = {
        {Level::Padrao, Side::Origin, "1058", true, kNoMessage, "1058", u"Brasil"_s},
        {Level::NCM, Side::Destination, "132", true, kNoMessage, "0132", u"Afeganistão"_s},
        {Level::Produto, Side::Origin, "9999", false, unknown, "9999", u"antigo"_s},
        {Level::Padrao, Side::Destination, "58", true, unknown, "0058", u"antigo"_s},
        {Level::Padrao, Side::Origin, "", true, u"País deve ser informado."_s, "", u"antigo"_s},
        {Level::NCM, Side::Origin, "", false, kNoMessage, "", u"antigo"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        scene->restart();
        const bool origin = c.side == Side::Origin;
        const char16_t *fieldName = origin ? u"CDPAISORIG" : u"CDPAISDEST";
        const char16_t *nameField = origin ? u"NMPAISORIG" : u"NMPAISDEST";
        // An old name is put in first to tell a written name from an untouched one: after a
        // refusal or an empty code "antigo" must still be there.
        scene->field(c.level, nameField).setAsString(u"antigo"_s);
        expectCheck(c.level, fieldName, c.typed, c.message, [&](frame::Field &field) {
            scene->validators().vd_pais(c.mandatory, field, c.level, c.side);
        });
        EXPECT_EQ(scene->field(c.level, fieldName).asString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(scene->field(c.level, nameField).asString(), c.name);
    }
}

// A state is one of the side's country: with that country empty there is none.
TEST_P(LookupValidatorsTest, StateBelongsToTheSidesCountry)
{
    const QString unknown = u"Estado não cadastrado para o país informado."_s;
    // The rows with one country empty or different prove which side is read: RJ for the
    // destination fails when 1058 stands on the origin side only. The lookup minds case, so "sp"
    // is refused where "SP" passes.
    const struct
    {
        Side side;
        const char *countryFrom, *countryTo;
        const char *typed;
        bool mandatory;
        QString message;
    } cases[] = {
        {Side::Origin, "1058", "", "SP", true, kNoMessage},
        {Side::Destination, "", "1058", "RJ", true, kNoMessage},
        {Side::Destination, "1058", "", "RJ", true, unknown},
        {Side::Origin, "0132", "1058", "SP", true, unknown},
        {Side::Origin, "1058", "1058", "XX", false, unknown},
        {Side::Origin, "1058", "1058", "sp", true, unknown},
        {Side::Destination, "1058", "1058", "", true, u"Estado deve ser informado."_s},
        {Side::Destination, "1058", "1058", "", false, kNoMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.countryFrom) + "/" + c.countryTo + " " + c.typed);
        scene->restart();
        // Both countries must be in the record before the check, since the validator is given only
        // the state field, the level and the side.
        scene->field(Level::NCM, u"CDPAISORIG").setAsString(QString::fromLatin1(c.countryFrom));
        scene->field(Level::NCM, u"CDPAISDEST").setAsString(QString::fromLatin1(c.countryTo));
        expectCheck(Level::NCM, c.side == Side::Origin ? u"SGESTAORIG" : u"SGESTADEST", c.typed,
                    c.message, [&](frame::Field &field) {
                        scene->validators().vd_estado(c.mandatory, field, Level::NCM, c.side);
                    });
    }
}

// A municipality is one of the side's country and state, and named in the side's column.
TEST_P(LookupValidatorsTest, MunicipalityBelongsToTheSidesCountryAndState)
{
    const QString unknown = u"Município não cadastrado para o país e estado informados."_s;
    // Code 6001 is found under RJ but refused under SP, and 7107 is refused when the state is
    // empty, so the code alone is not enough.
    const struct
    {
        Side side;
        const char *state;  // of the side; the other side's is "MG"
        const char *typed;
        bool mandatory;
        QString message;
        QString name;
    } cases[] = {
        {Side::Origin, "SP", "7107", true, kNoMessage, u"São Paulo"_s},
        {Side::Destination, "RJ", "6001", true, kNoMessage, u"Rio de Janeiro"_s},
        {Side::Destination, "SP", "6001", false, unknown, u"antigo"_s},
        {Side::Origin, "", "7107", true, unknown, u"antigo"_s},
        {Side::Origin, "SP", "", true, u"Município deve ser informado."_s, u"antigo"_s},
        {Side::Destination, "RJ", "", false, kNoMessage, u"antigo"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.typed);
        scene->restart();
        const bool origin = c.side == Side::Origin;
        frame::RecordSet &record = scene->level(Level::Padrao);
        record.fieldByName(u"CDPAISORIG")->setAsString(u"1058"_s);
        record.fieldByName(u"CDPAISDEST")->setAsString(u"1058"_s);
        const QString state = QString::fromLatin1(c.state);
        // The two sides differ in state only. A validator that took the wrong side would look for
        // São Paulo's 7107 under MG and refuse it.
        record.fieldByName(u"SGESTAORIG")->setAsString(origin ? state : u"MG"_s);
        record.fieldByName(u"SGESTADEST")->setAsString(origin ? u"MG"_s : state);
        const char16_t *nameField = origin ? u"NMMUNIORIG" : u"NMMUNIDEST";
        record.fieldByName(nameField)->setAsString(u"antigo"_s);
        expectCheck(Level::Padrao, origin ? u"CDMUNIORIG" : u"CDMUNIDEST", c.typed, c.message,
                    [&](frame::Field &field) {
                        scene->validators().vd_municipio(c.mandatory, field, Level::Padrao, c.side);
                    });
        EXPECT_EQ(record.fieldByName(nameField)->asString(), c.name);
    }
}

// A quantity range needs its unit, and a unit must be registered; every refusal shows it.
TEST_P(LookupValidatorsTest, UnitOfTheQuantityRange)
{
    const QVariant none;
    const QString missing = u"Unidade de medida deve ser informada."_s;
    // Either bound alone is enough to require a unit, but only when mandatory; with no bounds an
    // empty unit passes. A unit that was typed is looked up in any case, so "XYZ" fails though
    // optional and without a range, and "un" fails where "UN" passes.
    const struct
    {
        bool mandatory;
        const char *unit;
        QVariant start, end;
        QString message;
    } cases[] = {
        {true, "", 10.0, none, missing},
        {true, "", none, 10.0, missing},
        {false, "", 10.0, 20.0, kNoMessage},
        {true, "", none, none, kNoMessage},
        {true, "UN", 1.0, 10.0, kNoMessage},
        {false, "KG", none, none, kNoMessage},
        {true, "un", 1.0, 10.0, u"Unidade de medida não cadastrada."_s},
        {false, "XYZ", none, none, u"Unidade de medida não cadastrada."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + (c.mandatory ? " mandatory" : " optional"));
        scene->restart();
        scene->field(Level::NCM, u"VRRANGINI").setValue(c.start);
        scene->field(Level::NCM, u"VRRANGFIM").setValue(c.end);
        // The lambda ignores its field because Vd_UnidMed takes only the flag and finds unit and
        // bounds in the scene itself.
        expectCheck(Level::NCM, u"SGUNIDEMB", c.unit, c.message,
                    [&](frame::Field &) { scene->validators().Vd_UnidMed(c.mandatory); });
    }
}

// A lookup the database refuses goes on as its error, the checked field shown first; the
// code stays as it was fitted.
TEST_P(LookupValidatorsTest, DatabaseErrorShowsTheFieldAndGoesOn)
{
    frame::Field &field = scene->field(Level::Produto, u"CDPAISDEST");
    field.setAsString(u"58"_s);
    // Names a table that does not exist but keeps both parameters, so it is the table that makes
    // the lookup fail. The change ends with this test, as SetUp creates new queries.
    countries->setTexts({.SQL = u"SELECT CDPAIS, NMPAIS FROM PAIS_INEXISTENTE"
                                " WHERE CDPAIS = :P_CDPAIS OR :P_TCDPAIS = 'T'"_s});
    // Called directly rather than through passes(), so that the exception itself reaches the test.
    EXPECT_THROW(scene->validators().vd_pais(true, field, Level::Produto, Side::Destination),
                 frame::QueryError);
    EXPECT_EQ(scene->grid(Level::Produto).selectedField(), u"CDPAISDEST"_s);
    EXPECT_TRUE(scene->grid(Level::Produto).hasFocus());
    // "58" was already padded to four characters when the lookup failed, and the error does not
    // undo that.
    EXPECT_EQ(field.asString(), u"0058"_s);
}

// Runs each of the five tests once per backend, ten in all. The backend's name becomes the suffix
// of the test name, so it must be unique and hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, LookupValidatorsTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto &info) {
                             return testsupport::backendName(info.param).toStdString();
                         });

}  // namespace
