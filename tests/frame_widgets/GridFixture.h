/*
 * Sets up the chain the grid tests work on: a record set filled from a packet, a data source
 * pointing to it, and a shown, focused grid pointing to the source. Messages and questions raised
 * during a test go to a scripted service, which holds the answers and keeps the texts. The helpers
 * act as the user does, through keys sent to the focused widget, or read back the stored and the
 * displayed values.
 */
#pragma once

#include "frame/core/DataSource.h"
#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "tests/support/GridModelContract.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A grid shown offscreen over a real record set of three rows, its model held to Qt's
// model contract:
//   CODIGO  key field (tag 1), string 4
//   NOME    string 20
//   TIPO    coded: stored "E"/"I", shown "Estadual"/"Interestadual", typed as either
//   VALOR   double
class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        set = std::make_unique<frame::RecordSet>(QStringLiteral("cdsTeste"));
        set->addField(QStringLiteral("CODIGO"), frame::FieldType::String, 4)->setTag(1);
        set->addField(QStringLiteral("NOME"), frame::FieldType::String, 20);
        frame::Field *tipo = set->addField(QStringLiteral("TIPO"), frame::FieldType::String, 1);
        tipo->setDisplayConversion([](const frame::Field &f) {
            if (f.asString() == QLatin1String("E"))
                return QStringLiteral("Estadual");
            if (f.asString() == QLatin1String("I"))
                return QStringLiteral("Interestadual");
            return f.asString();
        });
        // Takes the code or the full word: "interestadual" and "i" both end up as "I", which fits
        // the field's length of 1.
        tipo->setInputConversion([](frame::Field &f, const QString &text) {
            f.setAsString(text.trimmed().left(1).toUpper());
        });
        set->addField(QStringLiteral("VALOR"), frame::FieldType::Double);
        frame::DataPacket packet;
        // The packet takes its fields from the set in the order they were added, and the values in
        // each row below must follow that same order.
        for (frame::Field *f : set->fields())
            packet.fields.append(f->def());
        packet.rows = {{QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("E"), 1.5},
                       {QStringLiteral("0002"), QStringLiteral("Bruno"), QStringLiteral("I"), 2.0},
                       {QStringLiteral("0003"), QStringLiteral("Carla"), QStringLiteral("E"), 3.0}};
        set->loadPacket(packet);

        source = std::make_unique<frame::DataSource>(QStringLiteral("dtsTeste"));
        source->setDataSet(set.get());
        grid = std::make_unique<frame::DbGrid>(QStringLiteral("dbgTeste"));
        grid->setDataSource(source.get());
        grid->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                          {QStringLiteral("NOME"), QStringLiteral("Nome")},
                          {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                          {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
        grid->resize(500, 300);
        grid->show();
        grid->activateWindow();
        // Keys need a focused widget in an active window. If this fails, GoogleTest skips the test
        // body but still runs TearDown().
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
        scope = std::make_unique<frame::ScopedInteraction>(ui);
    }

    void TearDown() override
    {
        // The grid goes while its source and record set still exist, since it was given a plain
        // pointer to the source.
        scope.reset();
        grid.reset();
    }

    // Keys go where a user's would: to the widget that has the focus.
    static QWidget *target()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(target(), k, mods);
    }
    void type(const QString &text)
    {
        // The target is looked up again for each character, because the first one can open a cell
        // editor that takes the focus and must receive the rest.
        for (QChar c : text)
            QTest::keyClicks(target(), QString(c));
    }
    void select(const char *field, int row)
    {
        // Grid rows count from 0 and records from 1, so row 1 is record 2.
        set->setRecNo(row + 1);
        grid->setSelectedField(QString::fromLatin1(field));
    }
    QString value(const char *field) const
    {
        return set->fieldByName(QString::fromLatin1(field))->asString();
    }
    QString cellAt(int row, const char *field) const
    {
        // Gives the text the grid shows, where value() gives what is stored: "Estadual" here
        // against "E" there.
        const int column = grid->columnIndex(QString::fromLatin1(field));
        return grid->model()->index(row, column).data().toString();
    }

    GridModelContract contract;  // first in, last out: it watches the grid's whole life
    testsupport::ScriptedInteraction ui;
    std::unique_ptr<frame::ScopedInteraction> scope;
    // The set, source and grid are declared in order of dependence, so they are destroyed in
    // reverse, users first.
    std::unique_ptr<frame::RecordSet> set;
    std::unique_ptr<frame::DataSource> source;
    std::unique_ptr<frame::DbGrid> grid;
};
