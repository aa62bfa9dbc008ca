#pragma once

#include "taxdetail/ChainStep.h"

#include <QString>

#include <functional>

namespace frame {
class DbGrid;
class Field;
class Messages;
class NetConnection;
class RecordSet;
}  // namespace frame

namespace taxdetail {

struct LevelDesc;
class ReferenceValidators;

// The checks a tax detail record of one level passes: the before-post chain
// (cdsImpostoPadraoBeforePost, cdsImpostoNCMBeforePost, cdsImpostoProdutoBeforePost) in the
// order its descriptor lists, and the subset its grid's column exits run
// (dbgImpostoPadraoColExit, dbgNCMColExit, dbgImpostoProdutoColExit). A failing step shows its
// message and aborts (MensErro); what the steps before it wrote stays in the record.
class DetailChecks final
{
public:
    struct Parts
    {
        frame::RecordSet *set = nullptr;  // the level's records
        frame::RecordSet *aux = nullptr;  // its comparison copy
        frame::DbGrid *grid = nullptr;
        const frame::RecordSet *tax = nullptr;       // cdsImposto, at the current tax
        const frame::RecordSet *paramCST = nullptr;  // cdsParamCST
        frame::RecordSet *rateAnswer = nullptr;      // cdsAliquotaCSTNFe
        frame::NetConnection *net = nullptr;
        const frame::Messages *messages = nullptr;  // the screen's catalogue
        ReferenceValidators *validators = nullptr;  // the codes' checks
        // The NCM's or the product's own check (vd_NCM_imposto, vd_Produto_imposto), with
        // the overlap scan on a full check; none at the default level.
        std::function<void(bool fullCheck)> levelKey = {};
    };

    DetailChecks(const LevelDesc &desc, const Parts &parts);

    // The before-post event of the level's record set.
    void beforePost();
    // The general checks of the level (vd_impostopadrao_geral, vd_impostoncm_geral,
    // vd_impostoproduto_geral).
    void vd_imposto_geral();
    // The grid's column exit, for the column the grid has selected.
    void columnExit();

    // The names of the fields the last accepted NCM record left empty, each followed by "|"
    // (empty before the first one), for the NCM save.
    const QString &emptyFields() const { return m_emptyFields; }

private:
    void run(ChainStep step);
    void run(GeneralCheck check);
    void run(const ColumnExit &exit);

    // The steps on the record alone (DetailSteps.cpp).
    void copyKeys();
    void deriveScopeFlags(bool stateFlagNeedsBothStates);
    void formatCest();
    void checkRateDifferential();
    void checkStCodes();
    static QString emptyFieldList(const frame::RecordSet &set);
    // The general checks (GeneralChecks.cpp).
    void checkRateGiven();
    void checkRateRange();
    void checkRateOnServer();
    void checkCstParameters();
    void checkScopeConsistency();
    // A row of cdsParamCST for the tax's NF-e code and the record's CST, with `flag` holding
    // `value` unless `flag` is empty; letter case ignored.
    bool hasCstParameter(const QString &flag, const QString &value) const;
    // The steps that check reference codes (ReferenceSteps.cpp).
    void runReference(ChainStep step);
    void checkScope(bool origin);
    void scanOverlap();

    // Puts the grid on `fieldName` (none when empty) and shows the text of `key` (abort).
    [[noreturn]] void refuse(const QString &fieldName, const QString &key) const;
    void focus(const QString &fieldName) const;
    bool editing() const;
    QString text(QStringView fieldName) const;  // of the level's current record
    QString taxText(QStringView fieldName) const;
    frame::Field &field(QStringView fieldName) const;
    bool columnVisible(QStringView fieldName) const;

    const LevelDesc &m_desc;
    Parts m_parts;
    QString m_emptyFields;
    bool m_running = false;  // a check runs: its focus moves are no column exits of the user's
};

}  // namespace taxdetail
