#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace frame {
class Messages;
class NetConnection;
class PageControl;
class RecordSet;
class Value;
}  // namespace frame

namespace rules {

// "Operação por NCM" of the main screen: inclusion copies the current NCM, product or NCM
// CFOP record to chosen NCMs; exclusion removes the records of chosen NCMs. The screen never
// changes its record sets here: after the success message, the refresh action brings the
// server's result. Every server error aborts after the busy indicator is hidden.
class NcmOperations final
{
public:
    struct Parts
    {
        frame::NetConnection *net = nullptr;
        frame::RecordSet *rules = nullptr;           // cdsRegra
        frame::RecordSet *taxes = nullptr;           // cdsImposto
        frame::RecordSet *ncmRecords = nullptr;      // cdsImpostoNCM
        frame::RecordSet *productRecords = nullptr;  // cdsImpostoProduto
        frame::RecordSet *ncmCfops = nullptr;        // cdsNCMCFOP
        frame::RecordSet *ncmList = nullptr;         // cdsClasFisc
        frame::RecordSet *ncmChoice = nullptr;       // cdsClasFiscLista
        frame::PageControl *pgcDadosFiscais = nullptr;
        QWidget *tshImpostoPrincipal = nullptr;
        QWidget *tshCFOP = nullptr;
        frame::PageControl *pgcImposto = nullptr;
        QWidget *tshNCM = nullptr;
        QWidget *tshImpostoProduto = nullptr;
        frame::PageControl *pgcCFOP = nullptr;
        QWidget *tshNCMCFOP = nullptr;
        const frame::Messages *messages = nullptr;
        std::function<void()> refresh;  // the screen's refresh action (sbtVerificar)
    };

    explicit NcmOperations(Parts parts);

    void mnuInclusaoNCMClick();
    void mnuExclusaoNCMClick();

private:
    enum class Target { None, Product, TaxNcm, CfopNcm };
    // Where an operation applies and the NCMs it applies to (one code, or a KeyList text).
    struct Choice
    {
        Target target;
        QString ncms;
    };

    Target listTarget() const;
    bool onProductPage() const;
    // The one NCM picked from cdsClasFisc, or "" when none was.
    QString pickOneNcm();
    // The NCMs marked in cdsClasFiscLista (the KeyList text), or "" when none were.
    QString pickNcmList();
    bool confirmed(const char *key) const;
    // A bulk method of the server with its arguments and the busy text shown while it runs.
    struct BulkCall
    {
        const char *method;
        QList<frame::Value> args;
        const char *busyKey;
    };
    // One NCM picked on the product page, or those marked on an NCM page, and the user's yes
    // to `question`; nothing when the user gave up or the page takes no NCM operation.
    std::optional<Choice> chooseNcms(const char *question);
    void run(const char *question, BulkCall (NcmOperations::*callFor)(const Choice &) const,
             bool exclusion);
    BulkCall inclusionCall(const Choice &choice) const;
    BulkCall exclusionCall(const Choice &choice) const;
    frame::Value runBulk(const QString &method, const QList<frame::Value> &args,
                         const char *busyKey);
    void finish(const frame::Value &outcome, bool exclusion);
    QString text(const char *field, const frame::RecordSet &set) const;

    Parts m_parts;
};

}  // namespace rules
