/*
 * Builds the demo's rule rows as field maps and inserts each through a one-row statement. A
 * DemoRules object remembers the code of the last rule written, and the calls that follow attach
 * their rows to it, so rule() has to come first for each rule. detail() and binding() hand back
 * the number they used, which the caller passes on to the matching message method. raiseKeys()
 * closes the run by pushing the sequences up to the counters reached.
 */
#pragma once

#include "db/Keys.h"
#include "db/SeedSupport.h"

#include <QVariantMap>

// Writes the demo rules and what hangs off them, numbering details, bindings and messages
// as the server would, and raises the sequences past the numbers it used.
namespace db::seed {

// Inserts one row given as field -> value; the statement is built from the map's own keys.
inline void insertMap(sql::Connection &db, const QString &table, const QVariantMap &row)
{
    // QMap returns keys() and values() in the same key order, so each column lines up with its
    // value.
    insertRows(db, table, row.keys(), {row.values()});
}

// The starting values of a new tax detail record, as the screens set them.
inline QVariantMap detailDefaults()
{
    // detail() lays the caller's values over this map, so a field needs passing only when it
    // differs from the value here.
    return {{s("IDCSTINTEREST"), s("T")},  {s("IDCSTINTERNA"), s("T")},
            {s("IDMODBCNFE"), s("3")},     {s("IDMODBCSTNFE"), s("4")},
            {s("IDMOTIDESSTNFE"), s("9")}, {s("IDPMCBASECA"), s("N")},
            {s("IDCONSMVAPMC"), s("3")},   {s("IDCONSCOMPBCPMC"), s("3")},
            {s("IDTIPODESTFISC"), s("T")}, {s("IDTIPOORIGFISC"), s("T")},
            {s("CDMENSAGEM"), s("N")},     {s("IDDIFALIQCUSPR"), s("N")},
            {s("IDDIFEALIQ"), s("N")},     {s("IDCONSDIFALIQ"), s("N")},
            {s("IDIMPODESONERA"), s("N")}, {s("IDCONSDESONVRNF"), s("N")},
            {s("IDNUTREDBCFECP"), s("N")}};
}

// Keep one instance for the whole run: the counters start at zero in each object, so a second one
// would hand out the same numbers again.
class DemoRules
{
public:
    explicit DemoRules(sql::Connection &db) : m_db(db) {}

    // Starts a rule; every other row written until the next call carries this code.
    void rule(const char *code, const char *name, const char *group, const QVariant &from,
              const char *usesGroups, const char *active, const char *note)
    {
        insertMap(m_db, s("REGRAFISCAL"),
                  {{s("CDREGRAFISC"), s(code)},
                   {s("NMREGRAFISC"), s(name)},
                   {s("CDGRUPIMPOSTO"), s(group)},
                   {s("DTVALREGRAFISC"), from},
                   {s("IDUTGRUPOFISCAL"), s(usesGroups)},
                   {s("IDATIVREGRAFISC"), s(active)},
                   {s("DSMENSREGRAFISC"), s(note)}});
        // Set only after the insert returns, so a failed insert leaves the previous rule current.
        m_rule = s(code);
    }

    void tax(const char *tax, const char *origin, const char *mandatory)
    {
        insertMap(m_db, s("IMPOSTOREGRA"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("CDIMPOSTO"), s(tax)},
                   {s("IDORIGEMPRODIMP"), s(origin)},
                   {s("IDIMPOBRIGREGRA"), s(mandatory)}});
    }

    // A detail record of the current rule; returns its sequence.
    QString detail(const char *table, const char *tax, const char *origin, QVariantMap values)
    {
        QVariantMap row = detailDefaults();
        // Inserting a map replaces equal keys: a caller's IDMODBCNFE of "0" wins over the default
        // "3".
        row.insert(values);
        // One counter serves all detail tables and taxes, so a sequence is not reused between
        // them. The first record gets 1.
        const QString seq = tenDigits(++m_lastDetail);
        // The identifying fields go in after the merge, so the caller's values cannot override
        // them.
        row.insert(s("CDREGRAFISC"), m_rule);
        row.insert(s("CDIMPOSTO"), s(tax));
        row.insert(s("IDORIGEMPRODIMP"), s(origin));
        row.insert(s("NRSEQDADOSFISC"), seq);
        insertMap(m_db, s(table), row);
        return seq;
    }

    void cfop(const char *table, const char *cfop, const char *scope, QVariantMap extra = {})
    {
        QVariantMap row{{s("CDREGRAFISC"), m_rule},      {s("CDFISCOPER"), s(cfop)},
                        {s("IDCFOPINTEREST"), s(scope)}, {s("IDDIFEALIQ"), s("N")},
                        {s("IDDIFALIQCUSPR"), s("N")},   {s("CDMENSAGEM"), s("N")}};
        // Merged last, so extra can replace any field above, for example IDDIFEALIQ.
        row.insert(extra);
        insertMap(m_db, s(table), row);
    }

    void group(const char *code)
    {
        insertMap(m_db, s("GRUPOFISCREGRA"),
                  {{s("CDREGRAFISC"), m_rule}, {s("CDGRUPOFISC"), s(code)}});
    }

    void message(const char *text)
    {
        // The counter is shared with bindingMessage(): a rule message numbered 1 makes the next
        // binding message 2.
        insertMap(m_db, s("MENSREGRAFISC"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("NRMENSREGRAFISC"), tenDigits(++m_lastMessage)},
                   {s("DSMENSREGRAFISC"), s(text)}});
    }

    // A binding of the current rule: company, direction, operation type, registration,
    // fiscal group (empty texts for the fields not considered) and its priority class.
    QString binding(const char *company, const char *direction, const char *operation,
                    const char *registration, const char *group, double priority)
    {
        const QString number = tenDigits(++m_lastBinding);
        // Empty direction, operation, registration and group become NULL, while company is written
        // as given.
        insertMap(m_db, s("VINCFISCREGRA"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("NRVINCFISCREGRA"), number},
                   {s("CDEMPRESA"), s(company)},
                   {s("IDENTRSAIDOP"), textOrNull(s(direction))},
                   {s("CDTIPOOPER"), textOrNull(s(operation))},
                   {s("CDINSCESTA"), textOrNull(s(registration))},
                   {s("CDGRUPOFISC"), textOrNull(s(group))},
                   {s("DTVALVINCFISC"), nullDate()},
                   {s("NRORDPRIORIDADE"), priority}});
        return number;
    }

    void bindingMessage(const QString &binding, const char *text)
    {
        // Pass a number returned by binding() while the same rule is still current, since the row
        // pairs it with m_rule.
        insertMap(m_db, s("MENSVINCFISC"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("NRVINCFISCREGRA"), binding},
                   {s("NRMENSREGRAFISC"), tenDigits(++m_lastMessage)},
                   {s("DSMENSREGRAFISC"), s(text)}});
    }

    void detailMessage(const char *tax, const QString &seq, const char *ncm, const char *text)
    {
        // The message number is fixed at 0001 and leaves m_lastMessage alone; seq is the value
        // detail() returned for this tax.
        insertMap(m_db, s("MENSDADOSFISC"),
                  {{s("CDREGRAFISC"), m_rule},
                   {s("CDIMPOSTO"), s(tax)},
                   {s("NRSEQDADOSFISC"), seq},
                   {s("NRSEQMSG"), s("0001")},
                   {s("CDCLASFISC"), s(ncm)},
                   {s("DSMENSAGEM"), s(text)}});
    }

    // The sequences continue after the demo's own numbers.
    void raiseKeys(int rules)
    {
        // Rules are not counted here, so the caller supplies their number. Call this after the
        // last row, when the counters are final.
        raiseKey(m_db, keys::ruleCode(), rules);
        raiseKey(m_db, keys::detailSequence(), m_lastDetail);
        raiseKey(m_db, keys::bindingNumber(), m_lastBinding);
        raiseKey(m_db, keys::messageNumber(), m_lastMessage);
    }

private:
    sql::Connection &m_db;
    QString m_rule;
    // Last numbers handed out; each is incremented before use.
    qint64 m_lastDetail = 0;
    qint64 m_lastBinding = 0;
    qint64 m_lastMessage = 0;
};

}  // namespace db::seed
