#include "ChainScreen.h"

#include "frame/widgets/PageControl.h"
#include "rules/TaxListController.h"

using namespace Qt::StringLiterals;

namespace {

struct ColumnExitCase
{
    int level;  // ChainScreenTest::Level
    const char *tax;
    const char *column;
    QVariantMap values;  // written before the column is left
    QString message;     // "" when leaving the column passes
};

}  // namespace

// Leaving a column of a detail grid runs that column's check with an empty value passing;
// the columns without a check, and the CFOP of a tax that carries none, check nothing.
TEST_F(ChainScreenTest, LeavingAColumnRunsItsLevelsCheck)
{
    // The draft rule takes the ST tax, whose NCM records range by packaging unit, and the
    // IBS, which shows the tax classification.
    for (const char *tax : {"05", "07"})
        addToDraftRule(tax);
    showRule("0000000005");
    form->taxList().loadTaxList();
    const auto v = [](const char *field, const QVariant &value) {
        return QVariantMap{{QString::fromLatin1(field), value}};
    };
    const ColumnExitCase cases[] = {
        {Padrao, "01", "CDFISCAL", v("CDFISCAL", u"4"_s), u"Código Fiscal não cadastrado."_s},
        {Padrao, "01", "CDFISCAL", v("CDFISCAL", QVariant()), QString()},
        {NCM, "01", "CDSITUTRIB", v("CDSITUTRIB", u"7"_s), u"CST não cadastrado para o imposto."_s},
        {Produto, "01", "CDPAISORIG", v("CDPAISORIG", u"9999"_s), u"País não cadastrado."_s},
        {Padrao, "01", "SGESTADEST", v("SGESTADEST", u"ZZ"_s),
         u"Estado não cadastrado para o país informado."_s},
        {Padrao, "01", "CDFISCOPER", v("CDFISCOPER", u"999"_s), u"CFOP não cadastrado."_s},
        {Padrao, "02", "CDFISCOPER", v("CDFISCOPER", u"999"_s), QString()},
        {NCM, "01", "CDCEST", v("CDCEST", u"9999999"_s),
         u"Código especificador da substituição tributária (CEST) não cadastrado."_s},
        {Produto, "07", "CDCLASSTRIB", v("CDCLASSTRIB", u"999999"_s),
         u"Código da Classificação Tributária não cadastrado."_s},
        {NCM,
         "05",
         "VRRANGINI",
         {{u"VRRANGINI"_s, 5.0}, {u"VRRANGFIM"_s, 2.0}},
         u"Range inicial deve ser menor que o range final."_s},
        {NCM, "05", "VRRANGFIM", {{u"VRRANGINI"_s, QVariant()}, {u"VRRANGFIM"_s, 2.0}}, QString()},
        {NCM, "05", "SGUNIDEMB", v("SGUNIDEMB", u"XX"_s), u"Unidade de medida não cadastrada."_s},
        // The level's key: an empty one passes on leaving it, an unknown one does not.
        {NCM, "01", "CDCLASFISC", v("CDCLASFISC", QVariant()), QString()},
        {Produto, "01", "CDARVPROD", v("CDARVPROD", u"99.999"_s), u"Produto não cadastrado."_s},
        {Produto, "01", "CDARVPROD", v("CDARVPROD", u"01.002"_s), QString()},
        // The range is checked when the record is posted, never on leaving the column.
        {Padrao, "01", "VRALIQUOTA", v("VRALIQUOTA", -5.0), QString()},
    };
    for (const ColumnExitCase &c : cases) {
        const Level level = Level(c.level);
        SCOPED_TRACE(std::string(levelName(level)) + " " + c.tax + " " + c.column);
        ASSERT_TRUE(showTax(c.tax, "N"));
        frame::RecordSet &set = *details(level);
        frame::DbGrid &detailGrid = *grid(level);
        const QString column = QString::fromLatin1(c.column);
        set.append();
        detailGrid.setSelectedField(column);
        ASSERT_EQ(detailGrid.selectedField(), column);
        interaction.clear();
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            set.fieldByName(it.key())->setValue(it.value());
        detailGrid.setSelectedField(u"DSSITUTRIB");
        EXPECT_EQ(lastError(), c.message);
        // A refusal keeps the user on the column.
        EXPECT_EQ(detailGrid.selectedField(), c.message.isEmpty() ? u"DSSITUTRIB"_s : column);
        discard(level);
    }
    EXPECT_TRUE(interaction.unexpected().isEmpty());
}
