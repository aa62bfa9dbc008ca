#include "TaxScreen.h"

#include "frame/core/Dispatch.h"
#include "frame/core/Query.h"
#include "taxdetail/KeyValidators.h"

using namespace Qt::StringLiterals;

namespace {

// The product lookup with the parameters qryProduto takes.
frame::Query *productLookup(QObject *parent)
{
    auto *query = new frame::Query(u"qryProdutoTeste"_s, parent);
    const QString text =
        u"SELECT CDPRODUTO, CDARVPROD, NMPRODUTO FROM PRODUTO WHERE CDARVPROD = :P_CDARVPROD "
        "AND COALESCE(:P_TCDARVPROD, '') = ''"_s;
    query->setTexts({.SQL_SQLITE = text});
    frame::RecordSet &rows = query->recordSet();
    rows.addField(u"CDPRODUTO"_s, frame::FieldType::String, 10);
    rows.addField(u"CDARVPROD"_s, frame::FieldType::String, 20);
    rows.addField(u"NMPRODUTO"_s, frame::FieldType::String, 50);
    return query;
}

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
            .form = form,
            .ncmRecords = form->cdsImpostoNCM,
            .ncmGrid = form->dbgNCM,
            .ncmTable = form->cdsClasFisc,
            .ncmIncomplete = form->cdsPesqClassFiscIncompleto,
            .ncmOverlapScan = [this] { ++ncmScans; },
            .productRecords = form->cdsImpostoProduto,
            .productGrid = form->dbgImpostoProduto,
            .productQuery = productLookup(form),
            .productOverlapScan = [this] { ++productScans; },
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

    std::unique_ptr<taxdetail::KeyValidators> validators;
    int ncmScans = 0;
    int productScans = 0;
};

TEST_F(KeyValidatorsTest, NcmIsFoundAcceptedAsIncompleteOrRefused)
{
    const struct
    {
        const char *key;
        bool fullCheck;
        const char *error;        // "" when accepted
        const char *description;  // DSCLASFISC afterwards
        int scans;                // overlap scans run
    } cases[] = {
        {"22030000", true, "", "Cervejas de malte.", 1},
        {"22030000", false, "", "Cervejas de malte.", 0},
        // Not a code of the table, but the beginning of several: kept, without a text.
        {"2203", true, "", "", 1},
        {"0101.2", false, "", "", 0},
        {"99999999", true, "Classificação Fiscal não cadastrada.", "", 0},
        {"22%", false, "Classificação Fiscal não cadastrada.", "", 0},
        {"", false, "", "", 0},
        {"", true, "Classificação Fiscal deve ser informada.", "", 0},
        // The server refuses to search for nothing; its text is what the user sees.
        {"..", false, "Informe ao menos o início da classificação fiscal (NCM) a pesquisar.", "",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.fullCheck ? " full" : " column"));
        ncmScans = 0;
        form->dbgNCM->setSelectedField(u"CDFISCAL");
        const bool accepted = validateNcm(QString::fromUtf8(c.key), c.fullCheck);
        EXPECT_EQ(accepted, !*c.error);
        EXPECT_EQ(lastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(ncmText("DSCLASFISC"), QString::fromUtf8(c.description));
        EXPECT_EQ(ncmScans, c.scans);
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
        int scans;
    } cases[] = {
        {"01.002", true, "", "Notebook 14 polegadas", "0000000002", 1},
        {"02.001", false, "", "Camiseta de algodão", "0000000003", 0},
        {"99.999", true, "Produto não cadastrado.", "", "", 0},
        {"", false, "", "", "", 0},
        {"", true, "Produto deve ser informado.", "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.fullCheck ? " full" : " column"));
        productScans = 0;
        form->dbgImpostoProduto->setSelectedField(u"CDFISCAL");
        const bool accepted = validateProduct(QString::fromUtf8(c.key), c.fullCheck);
        EXPECT_EQ(accepted, !*c.error);
        EXPECT_EQ(lastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(productText("NMPRODUTO"), QString::fromUtf8(c.name));
        EXPECT_EQ(productText("CDPRODUTO"), QString::fromUtf8(c.product));
        EXPECT_EQ(productScans, c.scans);
        if (*c.error) {
            EXPECT_EQ(form->dbgImpostoProduto->selectedField(), u"CDARVPROD"_s);
        }
        form->cdsImpostoProduto->cancel();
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
    EXPECT_EQ(ncmScans + productScans, 0);
    EXPECT_TRUE(form->cdsClasFisc->isEmpty());
}

}  // namespace
