#include "server/rpc/MethodTable.h"

#include <stdexcept>

namespace server {

namespace {

constexpr ArgKind S = ArgKind::String;
constexpr ArgKind D = ArgKind::Double;
constexpr ArgKind T = ArgKind::DateTime;
constexpr ArgKind Dl = ArgKind::Delta;

struct Entry
{
    const char *name;
    std::initializer_list<ArgKind> args;
    bool writes = false;
    int optional = 0;  // trailing args a caller may leave out
};

constexpr bool W = true;

// The remote object's catalogue, in the order loads, saves, generators and bulk operations.
const Entry kCatalogue[] = {
    // Loads
    {"getParametros", {}},
    // rule, tax; optional: the code the page starts after, the page's size (MethodsRule.h)
    {.name = "GetRegra", .args = {S, S, S, ArgKind::Int32}, .optional = 2},
    {"getImpostos", {S, S, S, S}},
    // rule, tax, scope, origin; optional: the version of the code tables the caller holds
    // (see MethodsTaxDetail.cpp)
    {.name = "getImpostoGeral", .args = {S, S, S, S, S}, .optional = 1},
    {"getImpostoPadrao", {S, S, S}},
    {"getImpostoProduto", {S, S, S, S}},
    {"getImpostoNCM", {S, S, S, S}},
    {"getPadraoCFOP", {S}},
    {"getNCMCFOP", {S, S}},
    {"getCFOP", {S, S}},
    {"getMensagemRegra", {S}},
    {"getGrupoFiscRegra", {S}},
    {"getCFOPPadrao", {S}},
    {"getParamCST", {S}},
    {"getAliquotaCST", {S, S, ArgKind::DoubleOrInt32}},
    {"getClassFisc", {}},
    {"getClassFiscIncompleta", {S}},
    {"getClassFiscLista", {}},
    {"GetAgrupImpostos", {S}},
    {"getVinculoFisRegra", {S}},
    {"getMsgVinculoRegra", {S, S}},
    {"getConsultaErroRegra", {S}},
    {"getFornecedor", {}},
    {"GetParamForne", {S}},
    {"getCliente", {}},
    {"getDadosFiscImposto", {}},
    {"GetImposAliq", {S, S}},
    {"GetAliqSimpNac", {S, S}},
    {"GetMensagem", {S, S, S, S, S, S, S}},
    // tax, company, group, entry/exit, operation, registration, product, date, origin
    // country, state, municipality, destination country, state, range start, product origin
    {"ConsultaRegraFiscal", {S, S, S, S, S, S, S, T, S, S, S, S, S, D, S}},
    // Saves: the delta first
    {"SetRegra", {Dl}, W},
    {"SetImpostos", {Dl}, W},
    {"SetImpostoPadrao", {Dl}, W},
    {"SetImpostoProduto", {Dl}, W},
    {"SetImpostoNCM", {Dl, S}, W},
    {"SetPadraoCFOP", {Dl}, W},
    {"SetNCMCFOP", {Dl}, W},
    {"SetCFOP", {Dl}, W},
    {"setMensagemRegra", {Dl}, W},
    {"setGrupoFiscRegra", {Dl}, W},
    {"setVinculoFisRegra", {Dl}, W},
    {"setMsgVinculoRegra", {Dl}, W},
    {"setFornecedor", {Dl}, W},
    {"setCliente", {Dl}, W},
    {"setDadosFiscImposto", {Dl}, W},
    {"setParamCST", {Dl}, W},
    {"SetAliqSimpNac", {Dl}, W},
    {"SetMsgImpPad", {Dl, S, S, S}, W},
    {"SetMsgImpProd", {Dl, S, S, S, S}, W},
    {"SetMsgImpNCM", {Dl, S, S, S, S}, W},
    {"SetMsgCFOPPad", {Dl, S, S}, W},
    {"SetMsgCFOPProd", {Dl, S, S, S}, W},
    {"SetMsgNCMCFOP", {Dl, S, S, S}, W},
    // Generators, checks and bulk operations
    {"getPrxCdRegraFisc", {}, W},
    {"vd_VinculoRegra", {S, S, S, S, S, S, T}},
    // rule, company, registrations, operations, groups, priority, final date, initial date
    {"SetCadAutomatico", {S, S, S, S, S, D, T, T}, W},
    {"ExportaRegraFiscal", {S, T, S, T}, W},
    {"setReplicaNCM", {S, S, S, S, S}, W},
    {"setReplicaImpostoNCM", {S, S, S, S, S}, W},
    {"setReplicaNCMCFOP", {S, S, S, S}, W},
    {"setExclusaoNCM", {S, S, S}, W},
    {"setExclusaoNCMImposto", {S, S, S}, W},
    {"setExclusaoNCMCFOP", {S, S}, W},
};

}  // namespace

MethodTable::MethodTable()
{
    m_methods.reserve(std::size(kCatalogue));
    for (const Entry &e : kCatalogue)
        m_methods.push_back(
            {QString::fromLatin1(e.name), QList<ArgKind>(e.args), nullptr, e.writes, e.optional});
}

const MethodSpec *MethodTable::find(QAnyStringView name) const
{
    for (const MethodSpec &m : m_methods) {
        if (QAnyStringView::compare(m.name, name) == 0)
            return &m;
    }
    return nullptr;
}

void MethodTable::implement(QAnyStringView name, MethodFn fn)
{
    for (MethodSpec &m : m_methods) {
        if (QAnyStringView::compare(m.name, name) == 0) {
            m.impl = fn;
            return;
        }
    }
    throw std::logic_error("not a catalogue method: " + name.toString().toStdString());
}

QString argKindName(ArgKind kind)
{
    switch (kind) {
        case ArgKind::String:
            return QStringLiteral("texto");
        case ArgKind::Double:
            return QStringLiteral("número real (double)");
        case ArgKind::Int32:
            return QStringLiteral("número inteiro de 32 bits");
        case ArgKind::DateTime:
            return QStringLiteral("data e hora");
        case ArgKind::Delta:
            return QStringLiteral("pacote de alterações (delta)");
        case ArgKind::DoubleOrInt32:
            return QStringLiteral("número real (double) ou o inteiro 0");
    }
    return {};
}

}  // namespace server
