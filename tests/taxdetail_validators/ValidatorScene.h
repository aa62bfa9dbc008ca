#pragma once

#include "frame/core/DataSource.h"
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/LevelDesc.h"
#include "taxdetail/ReferenceValidators.h"
#include "tests/support/ScriptedInteraction.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using taxdetail::Level;

// What the reference validators work on, as the main screen holds it: the three tax detail
// levels and the default CFOP level laid out by their real descriptors, each with its grid
// in one window shown offscreen and a new record being inserted; the current tax; the
// reference record sets with a few known rows; the main screen's catalogue. The lookup
// queries are the caller's (null when a test needs none).
class ValidatorScene
{
public:
    struct Queries
    {
        frame::Query *qryPais = nullptr;
        frame::Query *qryEstado = nullptr;
        frame::Query *qryMunicipio = nullptr;
        frame::Query *qryUnidEmb = nullptr;
    };

    ValidatorScene();  // no lookups
    explicit ValidatorScene(const Queries &queries);
    ~ValidatorScene();

    taxdetail::ReferenceValidators &validators() { return *m_validators; }

    // The current tax: its own code, its NF-e code and its two switches.
    void setTax(const QString &code, const QString &nfeCode,
                const QString &cstRequired = QStringLiteral("S"),
                const QString &rangeUsed = QStringLiteral("S"));

    frame::RecordSet &level(Level level) { return *m_levels.at(int(level)).set; }
    frame::Field &field(Level level, const char16_t *name);
    frame::DbGrid &grid(Level level) { return *m_levels.at(int(level)).grid; }
    frame::RecordSet &cfopRecord() { return *m_cfop.set; }
    frame::DbGrid &cfopGrid() { return *m_cfop.grid; }
    // Every level starts a new record again, its grid on `column`; the focus goes to an edit
    // box beside the grids.
    void restart(const char16_t *column = u"CDMENSAGEM");

    // Runs a check as the screen's dispatcher does: true when it passed, false when it
    // refused with its message (SilentAbort). Anything else goes on to the test.
    bool passes(const std::function<void()> &check);
    QString shown() const;  // the last message shown since the last run, "" for none

    frame::RecordSet cdsImposto{QStringLiteral("cdsImposto")};
    frame::RecordSet cdsParamCST{QStringLiteral("cdsParamCST")};
    frame::RecordSet cdsCadastroCFOP{QStringLiteral("cdsCadastroCFOP")};
    frame::RecordSet cdsEnqLegalIPI{QStringLiteral("cdsEnqLegalIPI")};
    frame::RecordSet cdsCodEspSubTrib{QStringLiteral("cdsCodEspSubTrib")};
    frame::RecordSet cdsCodBenefFiscal{QStringLiteral("cdsCodBenefFiscal")};
    frame::RecordSet cdsCodClassTrib{QStringLiteral("cdsCodClassTrib")};
    testsupport::ScriptedInteraction ui;

private:
    struct LevelParts
    {
        std::unique_ptr<frame::RecordSet> set;
        std::unique_ptr<frame::DataSource> source;
        frame::DbGrid *grid = nullptr;  // a child of the window
    };

    void loadReferences();
    LevelParts makeLevel(const taxdetail::LevelDesc &desc);

    std::unique_ptr<frame::ScopedInteraction> m_scope;
    frame::Messages m_messages;
    std::unique_ptr<QWidget> m_window;
    QWidget *m_elsewhere = nullptr;  // holds the focus before each check
    std::vector<LevelParts> m_levels;
    LevelParts m_cfop;
    std::unique_ptr<taxdetail::ReferenceValidators> m_validators;
};
