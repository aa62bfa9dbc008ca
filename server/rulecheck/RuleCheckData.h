#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// What the rule check reads: the stored rule with its taxes and tax detail records, and the
// CST parameters and permitted rates the details are held against.
namespace server::rulecheck {

// The usage flags of a tax, from the tax table and the module's tax switches.
struct TaxFlags
{
    QString nfe;  // CDIMPOSTONFE
    bool needsCfop = false;
    bool needsCst = false;
    bool perQuantity = false;
    bool rangeByPackaging = false;
};

struct RuleTax
{
    QString tax;
    QString origin;
    bool mandatory = false;
    TaxFlags flags;
};

// A tax detail record of any level, with the flags of its tax.
struct Detail
{
    QString level;  // "S", "X", "N"
    QString tax;
    QString origin;
    QString cst;
    QString fiscal;
    QVariant rate;
    QString cfop;
    QString creditType;     // CDTPCRPICOSTNFE
    QString baseNature;     // CDNATUBCPCSTNFE
    QString revenueNature;  // CDNATUREC
    bool hasRange = false;  // a quantity range by packaging (NCM level only)
    TaxFlags flags;
};

struct StoredRule
{
    bool exists = false;
    bool usesGroups = false;
    QList<RuleTax> taxes;
    QList<Detail> details;
    int cfopRecords = 0;
    int groups = 0;
    int bindings = 0;
    int bindingsHeldElsewhere = 0;  // held by another active rule with an overlapping validity
};

StoredRule loadRule(const QSqlDatabase &db, const QString &rule);

// One CST of one tax: what it admits.
struct CstParam
{
    bool fiscal1 = false, fiscal2 = false, fiscal3 = false;
    bool perQuantity = false;    // IDUTIALIQQTCST
    bool creditType = false;     // IDUTITIPCREDITO
    bool revenueNature = false;  // IDUTNATURECEITA
};

class ReferenceData
{
public:
    explicit ReferenceData(const QSqlDatabase &db);

    // The CST parameter row of a tax code (the NF-e code) and CST, ignoring case.
    const CstParam *cst(const QString &taxCode, const QString &cst) const;
    // The permitted rates of an NF-e tax code and CST.
    QList<double> rates(const QString &nfe, const QString &cst) const;

private:
    QHash<QString, CstParam> m_cst;
    QHash<QString, QList<double>> m_rates;
};

}  // namespace server::rulecheck
