/*
 * Checks what the CFOP screen does when a record is inserted, when a column is left and when a
 * record is posted, at the three levels Padrao, NCM and Produto. A case usually lays down the
 * stored records with storeOnly(), clears the interaction log, and lets post() insert or edit a
 * record that its callback fills. The result is then judged on four sides: the message shown, the
 * record set's state, the selected column and the rows in the database. A refused record is still
 * being inserted or edited, so it is cancelled before the next case.
 */
#include "CfopScreen.h"

#include "taxdetail/LevelDesc.h"

namespace {

// What the user typed into a record before posting it: field and value.
struct Typed
{
    const char16_t *field;
    const char *value;
};

// Writes the values in the order listed. They are given as text, so leading zeros and blanks reach
// the field just as typed.
void type(frame::RecordSet &set, std::initializer_list<Typed> typed)
{
    for (const Typed &t : typed)
        set.fieldByName(QStringView(t.field))->setValue(QString::fromLatin1(t.value));
}

}  // namespace

// A new record starts with its four values, written in this order, and the cursor on the
// level's first column to fill.
TEST_F(CfopScreenTest, NewRecordTakesItsValuesInOrderAndTheCursorGoesToTheLevelsFirstColumn)
{
    storeOnly({});
    const char16_t *const starting[] = {u"IDCFOPINTEREST", u"IDDIFALIQCUSPR", u"IDDIFEALIQ",
                                        u"CDMENSAGEM"};
    const struct
    {
        Level level;
        const char *firstColumn;
    } cases[] = {{Padrao, "CDFISCOPER"}, {NCM, "CDCLASFISC"}, {Produto, "CDARVPROD"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstColumn);
        show(c.level);
        frame::RecordSet &set = records(c.level);
        QStringList written;
        // The handlers note name and value of a change as it happens, so the list shows the order
        // of the writes and not merely the final values.
        for (const char16_t *name : starting)
            set.fieldByName(QStringView(name))->setChangeHandler([&written](frame::Field &f) {
                written << f.fieldName() + u'=' + f.asString();
            });
        form->cfopLevel(c.level).insert();
        // The handlers refer to a list that ends with this pass of the loop, so they are removed
        // before the record set changes again.
        for (const char16_t *name : starting)
            set.fieldByName(QStringView(name))->setChangeHandler({});
        EXPECT_EQ(written, (QStringList{u"IDCFOPINTEREST=T"_s, u"IDDIFALIQCUSPR=N"_s,
                                        u"IDDIFEALIQ=N"_s, u"CDMENSAGEM=N"_s}));
        EXPECT_EQ(set.state(), u"insert"_s);
        EXPECT_EQ(grid(c.level).selectedField(), QLatin1String(c.firstColumn));
        set.cancel();
    }
}

// The default level holds one record per state scope, or a single one for every scope.
TEST_F(CfopScreenTest, DefaultLevelRefusesANewRecordWhoseScopeMeetsAStoredOne)
{
    const struct
    {
        const char *stored;
        const char *typed;
        bool accepted;
    } cases[] = {
        {"E", "I", true},  {"E", "E", false}, {"E", "T", false},
        {"T", "E", false}, {"T", "I", false}, {"T", "T", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " stored, " + c.typed + " typed");
        storeOnly({{Padrao, nullptr, "102", c.stored}});
        // Empties the log, so that the last message read below belongs to this post.
        interaction.clear();
        const bool posted = post(Padrao, true, [&](frame::RecordSet &set) {
            // The new record has another CFOP than the stored 102. A refusal then comes from the
            // scope alone, and counting the rows with 405 tells whether the new one was saved.
            type(set, {{u"CDFISCOPER", "405"}, {u"IDCFOPINTEREST", c.typed}});
        });
        EXPECT_EQ(posted, c.accepted) << lastMessage().toStdString();
        const QString typedScope = u"IDCFOPINTEREST = '%1'"_s.arg(QLatin1String(c.typed));
        if (c.accepted) {
            EXPECT_EQ(storedCount(Padrao, typedScope + u" AND CDFISCOPER = '405'"_s), 1);
            EXPECT_EQ(records(Padrao).state(), u"browse"_s);
            continue;
        }
        EXPECT_EQ(lastMessage(), msg("Registro_JCAD"));
        EXPECT_EQ(records(Padrao).state(), u"insert"_s);
        // A refusal puts the cursor on the column to correct, here the scope, and leaves the
        // record in insert with what was typed.
        EXPECT_EQ(grid(Padrao).selectedField(), u"IDCFOPINTEREST"_s);
        EXPECT_EQ(storedCount(Padrao, u"CDFISCOPER = '405'"_s), 0);
        records(Padrao).cancel();
    }
}

// The stored record's own scope would meet the new one: an edit is not compared.
TEST_F(CfopScreenTest, EditingTheScopeOfTheDefaultRecordIsNotComparedWithTheStoredOnes)
{
    storeOnly({{Padrao, nullptr, "102", "E"}});
    interaction.clear();
    // With false as second argument post() edits the stored record and inserts none. "T" against a
    // stored "E" is refused for a new record, as the cases above show, so success here means that
    // no comparison took place.
    EXPECT_TRUE(post(Padrao, false, [](frame::RecordSet &set) {
        type(set, {{u"IDCFOPINTEREST", "T"}});
    })) << lastMessage().toStdString();
    EXPECT_FALSE(interaction.texts().contains(msg("Registro_JCAD")));
    EXPECT_EQ(storedCount(Padrao, u"IDCFOPINTEREST = 'T'"_s), 1);
    // Together with the count before, this shows that the record was changed in place and no
    // second one was added.
    EXPECT_EQ(storedCount(Padrao, u"IDCFOPINTEREST = 'E'"_s), 0);
}

// An NCM or a product with records for "E" and "I" takes no third one; another NCM or
// product is not affected.
TEST_F(CfopScreenTest, ScopedLevelsRefuseAThirdRecordOfAKeyAndLeaveOtherKeysAlone)
{
    const struct
    {
        Level level;
        const char16_t *keyField;
        const char *key;
        const char *scope;
        const char *refusal;  // nullptr: accepted
    } cases[] = {
        {NCM, u"CDCLASFISC", "22030000", "E", "NCM_JCAD"},
        {NCM, u"CDCLASFISC", "22030000", "I", "NCM_JCAD"},
        {NCM, u"CDCLASFISC", "22030000", "T", "NCM_JCAD"},
        {NCM, u"CDCLASFISC", "84713012", "T", nullptr},
        {Produto, u"CDARVPROD", "01.002", "E", "Produto_JCAD"},
        {Produto, u"CDARVPROD", "01.002", "I", "Produto_JCAD"},
        {Produto, u"CDARVPROD", "01.002", "T", "Produto_JCAD"},
        {Produto, u"CDARVPROD", "01.001", "E", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.scope);
        // Stored anew for each case, since an accepted one adds a row. The product rows hold
        // 0000000002 while the cases type 01.002, so the refusal depends on the typed code being
        // resolved to the product's stored code first.
        storeOnly({{NCM, "22030000", "405", "E"},
                   {NCM, "22030000", "405", "I"},
                   {Produto, "0000000002", "102", "E"},
                   {Produto, "0000000002", "102", "I"}});
        interaction.clear();
        const bool posted = post(c.level, true, [&](frame::RecordSet &set) {
            type(set, {{c.keyField, c.key}, {u"CDFISCOPER", "102"}, {u"IDCFOPINTEREST", c.scope}});
        });
        EXPECT_EQ(posted, c.refusal == nullptr) << lastMessage().toStdString();
        if (!c.refusal) {
            // Two stored records of the other key plus the new one: the list of a level is not
            // limited to one NCM or product.
            EXPECT_EQ(records(c.level).recordCount(), 3);
            continue;
        }
        EXPECT_EQ(lastMessage(), msg(c.refusal));
        EXPECT_EQ(records(c.level).state(), u"insert"_s);
        EXPECT_EQ(grid(c.level).selectedField(), QString::fromUtf16(c.keyField));
        records(c.level).cancel();
    }
}

// A CFOP of one or two digits is brought to three before it is looked up, and stays so.
TEST_F(CfopScreenTest, TypedCfopIsAdjustedToThreeCharactersInTheRecord)
{
    storeOnly({});
    const struct
    {
        const char *typed;
        const char *kept;
        bool registered;
    } cases[] = {{"5", "005", false}, {"12", "012", false}, {" 102", "102", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        interaction.clear();
        const bool posted = post(Padrao, true, [&](frame::RecordSet &set) {
            // The scope is not typed, so the record keeps the "T" it got on insert. Nothing is
            // stored yet for it to meet.
            type(set, {{u"CDFISCOPER", c.typed}});
        });
        EXPECT_EQ(posted, c.registered) << lastMessage().toStdString();
        // Checked for refused posts too: the adjusted code stays in the record being inserted, so
        // the user sees "005" and not "5".
        EXPECT_EQ(text(records(Padrao), u"CDFISCOPER"), QLatin1String(c.kept));
        if (c.registered)
            continue;
        EXPECT_EQ(lastMessage(), msg("CFOP_NCAD"));
        EXPECT_EQ(records(Padrao).state(), u"insert"_s);
        EXPECT_EQ(grid(Padrao).selectedField(), u"CDFISCOPER"_s);
        records(Padrao).cancel();
    }
    // Just the last case was saved; the cancelled ones left no row with its code.
    EXPECT_EQ(storedCount(Padrao, u"CDFISCOPER = '102'"_s), 1);
}

// Within one state no rate differential applies: the post is refused with both flags
// cleared and the record left in edit, at every level; between states it is saved.
TEST_F(CfopScreenTest, RateDifferentialWithinAStateIsClearedAndRefusedAtEveryLevel)
{
    const struct
    {
        Level level;
        const char *scope;
        const char *rateFlag;
        const char *costFlag;
        bool accepted;
    } cases[] = {
        {Padrao, "E", "S", "N", false},  {NCM, "E", "N", "S", false},
        {Produto, "E", "S", "S", false}, {Padrao, "I", "S", "S", true},
        {Produto, "T", "N", "S", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.scope + c.rateFlag + c.costFlag);
        // The three records are stored with scope "T", so a row with "E" found afterwards could
        // only come from the refused edit.
        storeOnly({{Padrao, nullptr, "102", "T"},
                   {NCM, "22030000", "405", "T"},
                   {Produto, "0000000002", "102", "T"}});
        interaction.clear();
        const bool posted = post(c.level, false, [&](frame::RecordSet &set) {
            type(set, {{u"IDCFOPINTEREST", c.scope},
                       {u"IDDIFEALIQ", c.rateFlag},
                       {u"IDDIFALIQCUSPR", c.costFlag}});
        });
        EXPECT_EQ(posted, c.accepted) << lastMessage().toStdString();
        frame::RecordSet &set = records(c.level);
        if (c.accepted) {
            EXPECT_EQ(
                storedCount(c.level, u"IDDIFEALIQ = '%1' AND IDDIFALIQCUSPR = '%2'"_s.arg(
                                         QLatin1String(c.rateFlag), QLatin1String(c.costFlag))),
                1);
            continue;
        }
        EXPECT_EQ(lastMessage(), msg("Dif_Aliq_Interestadual"));
        EXPECT_EQ(set.state(), u"edit"_s);
        // Both flags must read "N", even where the case set just one of them to "S".
        EXPECT_EQ(text(set, u"IDDIFEALIQ"), u"N"_s);
        EXPECT_EQ(text(set, u"IDDIFALIQCUSPR"), u"N"_s);
        // The cursor goes to the scope and not to a flag, as the flags have already been cleared.
        EXPECT_EQ(grid(c.level).selectedField(), u"IDCFOPINTEREST"_s);
        EXPECT_EQ(storedCount(c.level, u"IDCFOPINTEREST = 'E'"_s), 0);
        set.cancel();
    }
}

// The document model is optional; a given one is brought to two characters and must be
// registered, its name then in the record.
TEST_F(CfopScreenTest, DocumentModelIsOptionalAndAGivenOneMustBeRegistered)
{
    // Stored once for the whole loop: the cases edit the same record in turn, so a later one
    // starts from what the earlier ones saved.
    storeOnly({{Padrao, nullptr, "102", "T"}});
    const struct
    {
        const char *typed;
        const char *kept;
        bool registered;
    } cases[] = {{"", "", true}, {"55", "55", true}, {"1", "01", true}, {"ZZ", "ZZ", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        interaction.clear();
        const bool posted = post(Padrao, false, [&](frame::RecordSet &set) {
            // The name is blanked along with the code, so a name found afterwards must have been
            // filled in by the check and cannot be left over from the case before.
            type(set, {{u"CDMODDOCFISC", c.typed}, {u"DSMODDOCFISC", ""}});
        });
        EXPECT_EQ(posted, c.registered) << lastMessage().toStdString();
        frame::RecordSet &set = records(Padrao);
        if (!c.registered) {
            EXPECT_EQ(lastMessage(), msg("DocumentoFisc_NCAD"));
            EXPECT_EQ(set.state(), u"edit"_s);
            // A code of two characters needs no filling, so "ZZ" stays as typed for the user to
            // correct; "1" would have become "01".
            EXPECT_EQ(text(set, u"CDMODDOCFISC"), QLatin1String(c.kept));
            set.cancel();
            continue;
        }
        const QString kept = QLatin1String(c.kept);
        EXPECT_EQ(
            storedCount(Padrao, kept.isEmpty() ? u"(CDMODDOCFISC IS NULL OR CDMODDOCFISC = '')"_s
                                               : u"CDMODDOCFISC = '%1'"_s.arg(kept)),
            1);
        if (!kept.isEmpty()) {
            // The expected name is read from the table of document models itself, so the test does
            // not depend on the wording of the data.
            const QString name = scalar(
                                     u"SELECT DSMODDOCFISC FROM MODDOCFISC "
                                     "WHERE CDMODDOCFISC = '%1'"_s.arg(kept))
                                     .toString();
            EXPECT_FALSE(name.isEmpty());
            EXPECT_EQ(text(set, u"DSMODDOCFISC"), name);
        }
    }
}

// An NCM or product record being edited keeps its key: neither key check runs, not before
// the post (it would find the record itself in the copy) nor when its column is left.
TEST_F(CfopScreenTest, EditingAnNcmOrProductRecordRunsNoKeyCheck)
{
    const struct
    {
        Level level;
        const char16_t *keyField;
        const char *unregistered;
    } cases[] = {{NCM, u"CDCLASFISC", "00000001"}, {Produto, u"CDARVPROD", "99.999"}};
    // These keys are not registered. For a new record, leaving the column with one of them is
    // refused, so silence here means that the check did not run.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unregistered);
        storeOnly({{NCM, "22030000", "405", "T"}, {Produto, "0000000002", "102", "T"}});
        interaction.clear();
        EXPECT_TRUE(post(c.level, false, [](frame::RecordSet &set) {
            type(set, {{u"CDFISCOPER", "405"}});
        })) << lastMessage().toStdString();
        EXPECT_EQ(storedCount(c.level, u"CDFISCOPER = '405'"_s), 1);

        show(c.level);
        frame::RecordSet &set = records(c.level);
        // Noted before the key is overwritten. If a lookup ran after all, it would replace or
        // clear the name, and the comparison at the end would fail.
        const QString keyName = text(set, c.level == NCM ? u"DSCLASFISC" : u"NMPRODUTO");
        set.edit();
        type(set, {{c.keyField, c.unregistered}});
        grid(c.level).setSelectedField(c.keyField);
        interaction.clear();
        // act() returns false when the action is refused. The empty log below adds that nothing
        // was shown either.
        EXPECT_TRUE(act([&] { checks(c.level).columnExit(); }));
        EXPECT_TRUE(interaction.texts().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(text(set, c.level == NCM ? u"DSCLASFISC" : u"NMPRODUTO"), keyName);
        set.cancel();
    }
}

// Leaving a checked column runs its check without requiring a value; a new record's key is
// looked up and named, an unknown one refused on its column.
TEST_F(CfopScreenTest, LeavingACheckedColumnRunsItsCheckWithoutRequiringIt)
{
    storeOnly({});
    const struct
    {
        Level level;
        const char16_t *field;
        const char *typed;
        const char *refusal;              // nullptr: passes
        const char16_t *named = nullptr;  // the field the check fills
    } cases[] = {
        {Padrao, u"CDFISCOPER", "", nullptr},
        {Padrao, u"CDFISCOPER", "9", "CFOP_NCAD"},
        {NCM, u"CDCLASFISC", "", nullptr},
        {NCM, u"CDCLASFISC", "84713012", nullptr, u"DSCLASFISC"},
        {NCM, u"CDCLASFISC", "00000001", "NCM_NCAD"},
        {Produto, u"CDARVPROD", "", nullptr},
        {Produto, u"CDARVPROD", "01.001", nullptr, u"NMPRODUTO"},
        {Produto, u"CDARVPROD", "99.999", "Produto_NCAD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString() + " " + c.typed);
        show(c.level);
        frame::RecordSet &set = records(c.level);
        // A new record is needed here, because the key checks do not run for a record being
        // edited.
        form->cfopLevel(c.level).insert();
        type(set, {{c.field, c.typed}});
        // columnExit() takes no argument, so the column being left is the one selected in the
        // grid. It must be selected before the call.
        grid(c.level).setSelectedField(c.field);
        interaction.clear();
        EXPECT_EQ(act([&] { checks(c.level).columnExit(); }), c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(lastMessage(), msg(c.refusal));
            EXPECT_EQ(grid(c.level).selectedField(), QString::fromUtf16(c.field));
        } else {
            EXPECT_TRUE(interaction.texts().isEmpty()) << lastMessage().toStdString();
        }
        if (c.named) {
            EXPECT_FALSE(text(set, c.named).isEmpty());
        }
        // Passed or refused, leaving a column does not post the record.
        EXPECT_EQ(set.state(), u"insert"_s);
        set.cancel();
    }
}

// The chain's last step writes the current rule into the record, whatever it held.
TEST_F(CfopScreenTest, PostedRecordBelongsToTheCurrentRule)
{
    storeOnly({});
    for (const Level level : {Padrao, NCM, Produto}) {
        SCOPED_TRACE(int(level));
        interaction.clear();
        EXPECT_TRUE(post(level, true, [&](frame::RecordSet &set) {
            // The rule code typed here is deliberately a foreign one: it must be overwritten
            // during the post, and a record that kept it would fail the last check.
            type(set, {{u"CDREGRAFISC", "0000000099"}, {u"CDFISCOPER", "102"}});
            // The NCM and product levels also need their key, without which the post would not get
            // as far as the step that writes the rule.
            if (level == NCM)
                type(set, {{u"CDCLASFISC", "84713012"}});
            if (level == Produto)
                type(set, {{u"CDARVPROD", "01.001"}});
        })) << lastMessage().toStdString();
        EXPECT_EQ(storedCount(level, u"CDFISCOPER = '102'"_s), 1);
        EXPECT_EQ(text(records(level), u"CDREGRAFISC"), QLatin1String(kRule));
    }
}

// A flag changed on a saved record is saved at once, or the check's message is shown and
// the record stays in edit with the flag as changed.
TEST_F(CfopScreenTest, FlagChangedOnASavedRecordIsSavedOrStaysInEditWithTheFlag)
{
    const struct
    {
        const char *storedCfop;
        const char16_t *flag;
        const char *refusal;  // nullptr: saved
    } cases[] = {
        {"102", u"IDDIFEALIQ", nullptr},
        {"102", u"IDDIFALIQCUSPR", nullptr},
        {"000", u"IDDIFEALIQ", "CFOP_NCAD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.flag).toStdString() + " " + c.storedCfop);
        // Scope "I" lets the flags be "S"; with "E" the rate differential check would refuse them
        // and clear the flag.
        storeOnly({{Padrao, nullptr, c.storedCfop, "I"}});
        interaction.clear();
        const bool posted = post(Padrao, false, [&](frame::RecordSet &set) {
            type(set, {{c.flag, "S"}});
        });
        EXPECT_EQ(posted, c.refusal == nullptr) << lastMessage().toStdString();
        const QString flagStored = QString::fromUtf16(c.flag) + u" = 'S'"_s;
        frame::RecordSet &set = records(Padrao);
        // Read in both outcomes: unlike the rate differential check, this refusal must leave the
        // flag as the user set it.
        EXPECT_EQ(text(set, c.flag), u"S"_s);
        if (!c.refusal) {
            EXPECT_EQ(storedCount(Padrao, flagStored), 1);
            EXPECT_EQ(set.state(), u"browse"_s);
            continue;
        }
        EXPECT_EQ(lastMessage(), msg(c.refusal));
        EXPECT_EQ(set.state(), u"edit"_s);
        // The flag is changed in the record but not in the database, so cancelling drops it.
        EXPECT_EQ(storedCount(Padrao, flagStored), 0);
        set.cancel();
    }
}
