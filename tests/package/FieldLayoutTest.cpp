#include "MainScreenSupport.h"
#include "PackageFixture.h"

#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"
#include "rules/TfrmParamFiscCent.h"
#include "tests/support/ServerFixture.h"

#include <QPointer>

#include <algorithm>

using frame::Value;

namespace {

// How a record set knows the fields of what it loads.
enum class Layout {
    Declared,   // the screen declares them: they must be the packet's, name, kind and size
    FromServer  // it declares none and only counts rows: it takes the packet as it comes
};

// One read of the main screen: the method, its arguments as the screen sends them, which
// element of an array result it takes (-1: the result itself) and the record sets that
// load it. A new read is covered by a new row.
struct Read
{
    const char *method;
    QList<Value> args;
    int element;
    QStringList recordSets;
    Layout layout = Layout::Declared;
};

const QString kRule = QStringLiteral("0000000001");  // demo rule with every level filled
const QString kGroup = QStringLiteral("0000000001");
const QString kTax = QStringLiteral("01");

QList<Read> reads()
{
    const Value all(QStringLiteral("T"));
    const Value rule(kRule);
    const Value tax(kTax);
    const Value origin(QStringLiteral("N"));
    const QList<Value> detailLevel{rule, tax, all, origin};
    const QList<Value> general{rule, tax, all, origin};
    return {
        {"getParametros", {}, -1, {QStringLiteral("cdsParametros")}},
        {"getCFOPPadrao", {all}, -1, {QStringLiteral("cdsCadastroCFOP")}},
        {"GetRegra", {all, Value(QString())}, -1, {QStringLiteral("cdsRegra")}},
        {"GetRegra", {rule, Value(QString())}, -1, {QStringLiteral("cdsVdRegra")}},
        {"getParamCST", {all}, -1, {QStringLiteral("cdsParamCST")}},
        {"getParamCST", {tax}, -1, {QStringLiteral("cdsPesqParamCST")}},
        {"GetAgrupImpostos", {all}, -1, {QStringLiteral("cdsAgrupImpostos")}},
        {"GetAgrupImpostos", {Value(kGroup)}, -1, {QStringLiteral("cdsVdAgrupImpostos")}},
        {"getConsultaErroRegra", {rule}, -1, {QStringLiteral("cdsConsultaErroRegraFiscal")}},
        {"getVinculoFisRegra",
         {rule},
         -1,
         {QStringLiteral("cdsVinculoFiscal")},
         Layout::FromServer},
        {"getMensagemRegra", {rule}, -1, {QStringLiteral("cdsMensagemRegra")}},
        {"getGrupoFiscRegra",
         {Value(QStringLiteral("0000000002"))},
         -1,
         {QStringLiteral("cdsGrupoFiscal"), QStringLiteral("cdsAuxGrupoFiscal")}},
        {"getImpostos", {rule, all, Value(kGroup), all}, 0, {QStringLiteral("cdsImposto")}},
        {"getImpostos", {rule, tax, Value(kGroup), origin}, 0, {QStringLiteral("cdsVdImposto")}},
        {"getImpostos",
         {rule, tax, Value(kGroup), origin},
         1,
         {QStringLiteral("cdsItAgrupImpostos")}},
        {"getImpostoGeral",
         general,
         1,
         {QStringLiteral("cdsImpostoPadrao"), QStringLiteral("cdsAuxImpostoPadrao")}},
        {"getImpostoGeral",
         general,
         2,
         {QStringLiteral("cdsImpostoNCM"), QStringLiteral("cdsAuxImpostoNCM")}},
        {"getImpostoGeral",
         general,
         3,
         {QStringLiteral("cdsImpostoProduto"), QStringLiteral("cdsAuxProdutoImposto")}},
        {"getImpostoGeral", general, 4, {QStringLiteral("cdsEnqLegalIPI")}},
        {"getImpostoGeral", general, 5, {QStringLiteral("cdsCodEspSubTrib")}},
        {"getImpostoGeral", general, 6, {QStringLiteral("cdsCodBenefFiscal")}},
        {"getImpostoGeral", general, 7, {QStringLiteral("cdsCodClassTrib")}},
        {"getImpostoPadrao",
         {rule, tax, origin},
         -1,
         {QStringLiteral("cdsImpostoPadrao"), QStringLiteral("cdsAuxImpostoPadrao")}},
        {"getImpostoNCM",
         detailLevel,
         -1,
         {QStringLiteral("cdsImpostoNCM"), QStringLiteral("cdsAuxImpostoNCM")}},
        {"getImpostoProduto",
         detailLevel,
         -1,
         {QStringLiteral("cdsImpostoProduto"), QStringLiteral("cdsAuxProdutoImposto")}},
        {"getPadraoCFOP",
         {rule},
         -1,
         {QStringLiteral("cdsPadraoCFOP"), QStringLiteral("cdsAuxCFOPPadrao")}},
        {"getNCMCFOP",
         {rule, all},
         -1,
         {QStringLiteral("cdsNCMCFOP"), QStringLiteral("cdsAuxNCMCFOP")}},
        {"getCFOP",
         {rule, all},
         -1,
         {QStringLiteral("cdsCFOP"), QStringLiteral("cdsAuxProdutoCFOP")}},
    };
}

QString describe(const QString &name, frame::FieldType type, int size)
{
    const char *kind = type == frame::FieldType::String     ? "string"
                       : type == frame::FieldType::DateTime ? "datetime"
                                                            : "double";
    return QStringLiteral("%1 %2 %3").arg(name, QLatin1String(kind)).arg(size);
}

QStringList layoutOf(const QList<frame::FieldDef> &fields)
{
    QStringList out;
    for (const frame::FieldDef &f : fields)
        out.append(describe(f.name, f.type, f.type == frame::FieldType::String ? f.size : 0));
    out.sort();
    return out;
}

// The fields the screen declared on `set`: what stays of its layout when it is loaded with
// nothing (a packet's own fields go, calculated fields hold no data).
QStringList declaredLayout(frame::RecordSet &set)
{
    const frame::RecordSet::DetachedHandlers quiet(set);
    set.loadPacket(frame::DataPacket{});
    QStringList out;
    for (const frame::Field *f : set.fields()) {
        if (!f->isCalculated())
            out.append(describe(f->fieldName(), f->type(),
                                f->type() == frame::FieldType::String ? f->size() : 0));
    }
    out.sort();
    return out;
}

class FieldLayoutTest : public PackageTest
{
protected:
    // The packet a read answers with, element `element` of an array result.
    static frame::DataPacket serverPacket(const Read &read)
    {
        testsupport::RawClient client(serverPort(),
                                      QByteArrayLiteral("token-dos-testes-do-pacote"));
        const frame::rpc::Reply reply = client.call(QString::fromLatin1(read.method), read.args);
        EXPECT_TRUE(reply.ok) << reply.message.toStdString();
        Value result = reply.result;
        if (read.element >= 0) {
            const QList<Value> items = result.toArray();
            EXPECT_GT(items.size(), read.element);
            result = items.value(read.element);
        }
        EXPECT_TRUE(result.is(Value::Kind::Packet));
        return result.toPacket();
    }
};

// Each read's packet has the fields the client's record set declares: same names, kinds
// and sizes, so a code the server sends is never cut on the screen.
TEST_F(FieldLayoutTest, EveryReadAnswersWithTheFieldsItsRecordSetsDeclare)
{
    QPointer<TfrmParamFiscCent> form = openMainScreen(interaction);
    ASSERT_TRUE(form);
    for (const Read &read : reads()) {
        const QStringList served = layoutOf(serverPacket(read).fields);
        for (const QString &name : read.recordSets) {
            SCOPED_TRACE(QStringLiteral("%1[%2] -> %3")
                             .arg(QLatin1String(read.method))
                             .arg(read.element)
                             .arg(name)
                             .toStdString());
            auto *set = form->findChild<frame::RecordSet *>(name);
            ASSERT_NE(set, nullptr);
            const QStringList declared = declaredLayout(*set);
            if (read.layout == Layout::FromServer) {
                EXPECT_TRUE(declared.isEmpty()) << "declares " << declared.join(u", ").toStdString()
                                                << ": compare them with the packet's";
                continue;
            }
            QStringList onlyServed, onlyDeclared;
            std::set_difference(served.cbegin(), served.cend(), declared.cbegin(), declared.cend(),
                                std::back_inserter(onlyServed));
            std::set_difference(declared.cbegin(), declared.cend(), served.cbegin(), served.cend(),
                                std::back_inserter(onlyDeclared));
            EXPECT_TRUE(onlyServed.isEmpty() && onlyDeclared.isEmpty())
                << "server only: " << onlyServed.join(u", ").toStdString()
                << "\nclient only: " << onlyDeclared.join(u", ").toStdString();
        }
    }
    form->close();
    settle();
}

}  // namespace
