#include "TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/core/Field.h"
#include "taxdetail/KeyValidators.h"

using namespace Qt::StringLiterals;

namespace {

// The key validators of the NCM and product levels on the main screen, with the ICMS of
// the sales rule shown, against the real server.
class KeyValidatorsTest : public TaxScreenTest
{
protected:
    void SetUp() override
    {
        TaxScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        showRule("0000000001");
        ASSERT_TRUE(showTax("01", "N"));
        validators = std::make_unique<taxdetail::KeyValidators>(taxdetail::KeyValidatorParts{
            .net = form->netParamFiscCent,
            .messages = &form->msgPadrao,
            .ncmRecords = form->cdsImpostoNCM,
            .ncmGrid = form->dbgNCM,
            .ncmTable = form->cdsClasFisc,
            .ncmIncomplete = form->cdsPesqClassFiscIncompleto,
            .ncmAux = form->cdsAuxImpostoNCM,
            .productRecords = form->cdsImpostoProduto,
            .productGrid = form->dbgImpostoProduto,
            .productQuery = form->qryProduto,
            .productAux = form->cdsAuxProdutoImposto,
        });
    }
    void TearDown() override
    {
        for (frame::RecordSet *set : {form->cdsImpostoNCM, form->cdsImpostoProduto}) {
            if (set->state() != u"browse"_s)
                set->cancel();
        }
        exec(u"DELETE FROM CLASFISC WHERE CDCLASFISC = '99999901'"_s);
        TaxScreenTest::TearDown();
    }

    // A new row of the level with `key` typed, validated the given way. True when accepted.
    bool validateNcm(const QString &key, bool fullCheck)
    {
        interaction.clear();
        form->cdsImpostoNCM->append();
        form->cdsImpostoNCM->fieldByName(u"CDCLASFISC")->setAsString(key);
        return frame::guarded(u"ncm"_s, [&] { validators->vd_NCM_imposto(fullCheck); });
    }
    bool validateProduct(const QString &key, bool fullCheck)
    {
        interaction.clear();
        form->cdsImpostoProduto->append();
        form->cdsImpostoProduto->fieldByName(u"CDARVPROD")->setAsString(key);
        return frame::guarded(u"product"_s, [&] { validators->vd_Produto_imposto(fullCheck); });
    }
    QString ncmText(const char *field) const
    {
        return form->cdsImpostoNCM->fieldText(QString::fromLatin1(field));
    }
    QString productText(const char *field) const
    {
        return form->cdsImpostoProduto->fieldText(QString::fromLatin1(field));
    }

    // A new row of the level holding every value of the first saved row (its sequence
    // aside) but its key: the same scope under `key`.
    bool validateCopy(frame::RecordSet &level, const frame::RecordSet &copy, const char *keyField,
                      const QString &key, bool fullCheck)
    {
        interaction.clear();
        level.append();
        for (frame::Field *from : copy.fields()) {
            frame::Field *to = level.field(from->fieldName());
            if (!to || from->fieldName() == u"NRSEQDADOSFISC"_s)
                continue;
            // As saved: the scope's change rules must not clear what the copy holds.
            const frame::Field::DetachedChange asSaved(*to);
            to->setValue(from->value());
        }
        level.fieldByName(QString::fromLatin1(keyField))->setAsString(key);
        EXPECT_EQ(level.fieldByName(u"SGESTAORIG")->asString(),
                  copy.fieldByName(u"SGESTAORIG")->asString());
        return frame::guarded(u"copy"_s, [&] {
            if (&level == form->cdsImpostoNCM)
                validators->vd_NCM_imposto(fullCheck);
            else
                validators->vd_Produto_imposto(fullCheck);
        });
    }

    std::unique_ptr<taxdetail::KeyValidators> validators;
};

TEST_F(KeyValidatorsTest, NcmIsFoundAcceptedAsIncompleteOrRefused)
{
    const struct
    {
        const char *key;
        bool fullCheck;
        const char *error;        // "" when accepted
        const char *description;  // DSCLASFISC afterwards
    } cases[] = {
        {"22030000", true, "", "Cervejas de malte."},
        {"22030000", false, "", "Cervejas de malte."},
        // Not a code of the table, but the beginning of several: kept, without a text.
        {"2203", true, "", ""},
        {"0101.2", false, "", ""},
        {"99999999", true, "Classificação Fiscal não cadastrada.", ""},
        {"22%", false, "Classificação Fiscal não cadastrada.", ""},
        {"", false, "", ""},
        {"", true, "Classificação Fiscal deve ser informada.", ""},
        // The server refuses to search for nothing; its text is what the user sees.
        {"..", false, "Informe ao menos o início da classificação fiscal (NCM) a pesquisar.", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.fullCheck ? " full" : " column"));
        form->dbgNCM->setSelectedField(u"CDFISCAL");
        const bool accepted = validateNcm(QString::fromUtf8(c.key), c.fullCheck);
        EXPECT_EQ(accepted, !*c.error);
        EXPECT_EQ(lastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(ncmText("DSCLASFISC"), QString::fromUtf8(c.description));
        EXPECT_EQ(interaction.busyDepth(), 0);
        EXPECT_EQ(form->cdsImpostoNCM->state(), u"insert"_s);
        if (*c.error) {
            EXPECT_EQ(form->dbgNCM->selectedField(), u"CDCLASFISC"_s);
        }
        form->cdsImpostoNCM->cancel();
    }
}

// The NCM table comes once per screen: a code added to the database afterwards is not in
// it, so the incomplete search accepts the code without its description.
TEST_F(KeyValidatorsTest, NcmTableIsFetchedOncePerScreen)
{
    ASSERT_TRUE(form->cdsClasFisc->isEmpty());
    ASSERT_TRUE(validateNcm(u"22030000"_s, false));
    const int rows = form->cdsClasFisc->recordCount();
    EXPECT_EQ(rows, 11543);
    form->cdsImpostoNCM->cancel();

    exec(u"INSERT INTO CLASFISC (CDCLASFISC, DSCLASFISC) VALUES ('99999901', 'Nova')"_s);
    EXPECT_TRUE(validateNcm(u"99999901"_s, true)) << lastError().toStdString();
    EXPECT_EQ(ncmText("DSCLASFISC"), QString());
    EXPECT_EQ(form->cdsClasFisc->recordCount(), rows);
    EXPECT_FALSE(form->cdsPesqClassFiscIncompleto->isEmpty());
    form->cdsImpostoNCM->cancel();

    EXPECT_TRUE(validateNcm(u"01012100"_s, false));
    EXPECT_EQ(ncmText("DSCLASFISC"), u"Cavalos, asininos e muares, vivos. - Cavalos: -- R"_s);
    EXPECT_EQ(form->cdsClasFisc->recordCount(), rows);
}

TEST_F(KeyValidatorsTest, ProductIsFoundOrRefused)
{
    const struct
    {
        const char *key;
        bool fullCheck;
        const char *error;
        const char *name;
        const char *product;
    } cases[] = {
        {"02.001", true, "", "Camiseta de algodão", "0000000003"},
        {"01.002", false, "", "Notebook 14 polegadas", "0000000002"},
        {"99.999", true, "Produto não cadastrado.", "", ""},
        {"", false, "", "", ""},
        {"", true, "Produto deve ser informado.", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.fullCheck ? " full" : " column"));
        form->dbgImpostoProduto->setSelectedField(u"CDFISCAL");
        const bool accepted = validateProduct(QString::fromUtf8(c.key), c.fullCheck);
        EXPECT_EQ(accepted, !*c.error);
        EXPECT_EQ(lastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(productText("NMPRODUTO"), QString::fromUtf8(c.name));
        EXPECT_EQ(productText("CDPRODUTO"), QString::fromUtf8(c.product));
        if (*c.error) {
            EXPECT_EQ(form->dbgImpostoProduto->selectedField(), u"CDARVPROD"_s);
        }
        form->cdsImpostoProduto->cancel();
    }
}

// With the full check a record is scanned against the saved ones of its own key: a copy
// of a saved record collides under the same key, not under another, and not on leaving the
// key's column.
TEST_F(KeyValidatorsTest, FullCheckScansTheRecordsOfTheSameKey)
{
    struct Case
    {
        frame::RecordSet *level;
        frame::RecordSet *copy;
        const char *keyField;
        QString key;
        bool fullCheck;
        bool collides;
    };
    ASSERT_EQ(form->cdsAuxImpostoNCM->fieldText(u"CDCLASFISC"_s), u"22030000"_s);
    ASSERT_EQ(form->cdsAuxProdutoImposto->fieldText(u"CDARVPROD"_s), u"01.002"_s);
    const Case cases[] = {
        {form->cdsImpostoNCM, form->cdsAuxImpostoNCM, "CDCLASFISC", u"22030000"_s, true, true},
        {form->cdsImpostoNCM, form->cdsAuxImpostoNCM, "CDCLASFISC", u"22030000"_s, false, false},
        {form->cdsImpostoNCM, form->cdsAuxImpostoNCM, "CDCLASFISC", u"2203"_s, true, false},
        {form->cdsImpostoProduto, form->cdsAuxProdutoImposto, "CDARVPROD", u"01.002"_s, true, true},
        {form->cdsImpostoProduto, form->cdsAuxProdutoImposto, "CDARVPROD", u"01.002"_s, false,
         false},
        {form->cdsImpostoProduto, form->cdsAuxProdutoImposto, "CDARVPROD", u"02.001"_s, true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString() + (c.fullCheck ? " full" : " column"));
        const bool accepted = validateCopy(*c.level, *c.copy, c.keyField, c.key, c.fullCheck);
        EXPECT_EQ(accepted, !c.collides);
        EXPECT_EQ(lastError().isEmpty(), !c.collides) << lastError().toStdString();
        if (c.collides) {
            frame::DbGrid *grid =
                c.level == form->cdsImpostoNCM ? form->dbgNCM : form->dbgImpostoProduto;
            EXPECT_EQ(grid->selectedField(), QString::fromLatin1(c.keyField));
        }
        EXPECT_EQ(interaction.busyDepth(), 0);
        c.level->cancel();
    }
}

// Outside edit and insert the validators leave the record alone.
TEST_F(KeyValidatorsTest, RecordsInBrowseAreNotChecked)
{
    ASSERT_EQ(form->cdsImpostoNCM->state(), u"browse"_s);
    interaction.clear();
    EXPECT_TRUE(frame::guarded(u"ncm"_s, [&] { validators->vd_NCM_imposto(true); }));
    EXPECT_TRUE(frame::guarded(u"product"_s, [&] { validators->vd_Produto_imposto(true); }));
    EXPECT_TRUE(interaction.texts().isEmpty());
    EXPECT_TRUE(form->cdsClasFisc->isEmpty());
}

}  // namespace
