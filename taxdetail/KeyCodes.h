#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringView>

class QTimer;

namespace taxdetail {

// The PMC comparison columns, whose codes apply only on a record whose base is the PMC.
bool isPmcComparison(QStringView fieldName);

// The coded columns of the tax detail and CFOP grids that take their code from a single key.
bool isKeyCodedColumn(QStringView fieldName);

// The code `key` selects in the coded column `fieldName`: empty when the key selects none.
// The PMC comparison columns (IDCONSMVAPMC, IDCONSCOMPBCPMC) select only on a record whose
// base is the PMC, which the caller knows: `pmcBase`. IDMOTIDESSTNFE is not here: its codes
// take one or two digits (ExemptionReasonKeys).
QString codeOfKey(QStringView fieldName, QChar key, bool pmcBase);

// The exemption reasons (IDMOTIDESSTNFE) typed as one or two digits: "1" alone is reason 1,
// "1" then "6" within the timer's interval is reason 16. The timer (timBuscaMotivoDesonera,
// one for the three grids, 1000 ms) runs while the column waits for a second digit; when it
// fires the wait ends without a write.
class ExemptionReasonKeys final
{
public:
    explicit ExemptionReasonKeys(QTimer &timer);

    // Whether the column is waiting for a second digit.
    bool waiting() const;
    // A character that passed the column's filter (a digit, Tab, Enter, Ctrl+V): the code
    // it writes, empty for none. Starts or ends the wait.
    QString type(QChar key);

    // Every character but the ten digits and Tab, Enter, Ctrl+V is discarded.
    static bool passes(QChar key);

private:
    QTimer &m_timer;
};

}  // namespace taxdetail
