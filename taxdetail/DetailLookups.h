#pragma once

#include "taxdetail/LevelLayout.h"

#include <QString>

#include <functional>

namespace frame {
class Messages;
class NetConnection;
class Query;
class RecordSet;
}  // namespace frame

namespace taxdetail {

struct GridLevelRules;
struct LookupRow;

// The search lists of one detail grid's reference columns (tax details or CFOPs), opened by the
// cell's button or a double click: each list is prepared, shown with Pesquisar, and the chosen
// row's values are written into the level's current record (put into editing first). Closing the
// list without a choice changes nothing. The message column opens the rule message editor.
class DetailLookups final
{
public:
    struct Parts
    {
        frame::RecordSet *set = nullptr;        // the level's records
        const frame::RecordSet *tax = nullptr;  // cdsImposto, at the current tax
        frame::NetConnection *net = nullptr;
        const frame::Messages *messages = nullptr;  // the screen's catalogue
        frame::Query *qryProduto = nullptr;
        frame::Query *qryPais = nullptr;
        frame::Query *qryEstado = nullptr;
        frame::Query *qryMunicipio = nullptr;
        frame::Query *qryUnidEmb = nullptr;
        frame::RecordSet *cdsClasFisc = nullptr;
        frame::RecordSet *cdsPesqParamCST = nullptr;
        frame::RecordSet *cdsEnqLegalIPI = nullptr;
        frame::RecordSet *cdsCodEspSubTrib = nullptr;
        frame::RecordSet *cdsCodBenefFiscal = nullptr;
        frame::RecordSet *cdsCodClassTrib = nullptr;
        // CriaMsgRegraFisc with the level's context code ("IP", "IN", "IR", "CP", ...).
        std::function<void(const QString &context)> openMessageEditor = {};
        // The level's grid rules, with its context code; none: the tax detail grid's.
        const GridLevelRules *rules = nullptr;
    };

    DetailLookups(Level level, const Parts &parts);

    // The lookup of the column `fieldName`; a column without one does nothing.
    void open(const QString &fieldName);

private:
    frame::RecordSet *prepare(const LookupRow &row);
    QString text(QStringView fieldName) const;  // of the level's current record

    Level m_level;
    const GridLevelRules &m_rules;
    Parts m_parts;
};

}  // namespace taxdetail
