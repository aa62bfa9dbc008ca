/*
 * Checks the life cycle of the package's units and the table that describes them. Initialize must
 * bring the unit variables back to their load values, and Finalize must release screens that are
 * still open. SetUp has already called Initialize, so a test that calls Finalize itself has to
 * call Initialize again before TearDown finalizes once more.
 */
#include "PackageFixture.h"

#include "copyexport/Cli_vtr80914.h"
#include "package/Exports.h"
#include "registries/Cli_vtr80905.h"
#include "registries/Cli_vtr80915.h"
#include "registries/TfrmCadFiscalFornecedor.h"
#include "rules/Cli_vtr80900.h"
#include "rules/Cli_vtr80907.h"
#include "verification/Cli_vtr80902.h"
#include "verification/Cli_vtr80903.h"

#include <QMdiArea>
#include <QPointer>

TEST_F(PackageTest, InitializeGivesEveryUnitItsLoadValues)
{
    // Values a session leaves behind.
    Cli_vtr80900::Unit &main = Cli_vtr80900::unit();
    // The values set here differ from the load values checked below, so a variable that the reload
    // forgets keeps its old value and fails its check.
    main.boStCriado = main.boAtvivaRegra = true;
    main.stControlaAtivacao = QStringLiteral("S");
    main.stRegraControlada = main.stCdRegraFisc = QStringLiteral("0000000007");
    main.inAuxMascaraCDCESTPadrao = main.inAuxMascaraCDCESTNCM = 3;
    main.inAuxMascaraCDCESTProduto = 3;
    Cli_vtr80902::unit().boIdCriado = Cli_vtr80902::unit().boVazio = true;
    Cli_vtr80903::unit().boVazio = true;
    Cli_vtr80905::unit().stFornecedor = QStringLiteral("000123");
    Cli_vtr80907::unit().boFiltroCriado = true;
    Cli_vtr80914::unit().stTela = QStringLiteral("IP");
    Cli_vtr80914::unit().stMudaTela = QStringLiteral("S");
    Cli_vtr80915::unit().boValida = true;

    Finalize();
    Initialize();

    // The reference was taken before Finalize, so reading through it also requires the unit object
    // to stay at its address over the reload.
    EXPECT_FALSE(main.boStCriado);
    EXPECT_FALSE(main.boAtvivaRegra);
    EXPECT_EQ(main.stControlaAtivacao, QStringLiteral("N"));
    EXPECT_EQ(main.stRegraControlada, QStringLiteral("XXXXXXXXXX"));
    EXPECT_TRUE(main.stCdRegraFisc.isEmpty());
    EXPECT_EQ(
        main.inAuxMascaraCDCESTPadrao + main.inAuxMascaraCDCESTNCM + main.inAuxMascaraCDCESTProduto,
        0);
    EXPECT_FALSE(Cli_vtr80902::unit().boIdCriado || Cli_vtr80902::unit().boVazio);
    EXPECT_FALSE(Cli_vtr80903::unit().boVazio);
    EXPECT_TRUE(Cli_vtr80905::unit().stFornecedor.isEmpty());
    EXPECT_FALSE(Cli_vtr80907::unit().boFiltroCriado);
    EXPECT_TRUE(Cli_vtr80914::unit().stTela.isEmpty());
    EXPECT_TRUE(Cli_vtr80914::unit().stMudaTela.isEmpty());
    EXPECT_FALSE(Cli_vtr80915::unit().boValida);
}

TEST_F(PackageTest, DescriptorListsTheFifteenUnitsInLoadOrder)
{
    const FiscalPackageInfo *info = GetPackageInfoTable();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version, kFiscalPackageInfoVersion);
    EXPECT_STREQ(info->name, "pkg_vtr80900");
    ASSERT_EQ(info->unitCount, 15);
    QStringList units;
    for (int i = 0; i < info->unitCount; ++i)
        units << QString::fromLatin1(info->units[i]);
    QStringList expected;
    // Number 13 is left out, which makes fifteen. The argument is padded with zeros to two digits:
    // 5 gives Cli_vtr80905 and 12 gives Cli_vtr80912. Comparing whole lists checks the order as
    // well.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15})
        expected << QStringLiteral("Cli_vtr809%1").arg(code, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(units, expected);
    // Guards the access to the first entry of the required list.
    ASSERT_GT(info->requiredCount, 0);
    EXPECT_STREQ(info->required[0], "frame_core");
}

TEST_F(PackageTest, FinalizeReleasesScreensStillOpen)
{
    CriaCadFiscalFornecedor();
    QPointer<TfrmCadFiscalFornecedor> open = Cli_vtr80905::unit().frmCadFiscalFornecedor;
    ASSERT_TRUE(open);
    Finalize();
    // Checked before settle(): Finalize must destroy the form at once and not leave it to the
    // event loop. Just its child window may need events to leave the MDI area.
    EXPECT_TRUE(open.isNull());
    settle();
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    Initialize();  // for TearDown's Finalize
}
