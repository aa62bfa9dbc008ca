#pragma once

#include "../taxdetail_codes/LevelSets.h"

#include "frame/core/DataSource.h"
#include "frame/core/Field.h"
#include "frame/widgets/DbGrid.h"
#include "taxdetail/DetailGridEditing.h"
#include "taxdetail/DetailLookups.h"
#include "taxdetail/LevelController.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// One tax detail level's grid offscreen over one stored record, run by its level controller
// and its keyboard and mouse rules. The reference lists of the lookups are plain record sets
// here; the lookups on the suite's database are driven through the main screen.
class GridFixture : public ::testing::Test
{
protected:
    using Row = QHash<QString, QVariant>;

    // The level (0 default, 1 NCM, 2 product) over `rows`.
    void open(int levelIndex, const QList<Row> &rows);
    void TearDown() override;

    // Puts the cursor on `field` of the current row with the focus in the grid.
    void select(const char16_t *field);
    // Key presses as the user makes them, to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &characters);
    void click(const char16_t *field, bool twice = false);

    QString value(const char16_t *field) const { return set->fieldByName(field)->asString(); }
    void setValue(const char16_t *field, const QString &text);
    frame::GridColumn::ButtonStyle buttonOf(const char16_t *field) const
    {
        return grid->column(QString::fromUtf16(field))->buttonStyle;
    }
    frame::RecordSet::State state() const { return set->dsState(); }

    const taxdetail::LevelDesc *level = nullptr;
    testsupport::ScriptedInteraction ui;
    std::unique_ptr<frame::ScopedInteraction> scope;
    frame::RecordSet tax{QStringLiteral("cdsImposto")};
    frame::DataSource taxSource{QStringLiteral("dtsImposto")};
    frame::RecordSet aux{QStringLiteral("aux")};
    std::unique_ptr<frame::RecordSet> set;
    frame::DataSource source{QStringLiteral("dts")};
    std::unique_ptr<frame::DbGrid> grid;
    std::unique_ptr<taxdetail::LevelController> controller;
    QTimer timer;  // timBuscaMotivoDesonera
    // Lists of the lookups on record sets: (code, state) rows.
    frame::RecordSet legalFrameworks{QStringLiteral("cdsEnqLegalIPI")};
    frame::RecordSet benefits{QStringLiteral("cdsCodBenefFiscal")};
    frame::RecordSet cests{QStringLiteral("cdsCodEspSubTrib")};
    frame::RecordSet classifications{QStringLiteral("cdsCodClassTrib")};
    QStringList messageEditorContexts;  // the message editor's opens
    QPixmap check, uncheck, green, red;
    std::unique_ptr<taxdetail::DetailLookups> lookups;
    std::unique_ptr<taxdetail::DetailGridEditing> editing;
};
