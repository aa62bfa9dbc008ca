/*
 * Gives the record set tests a common start: a set loaded with three known rows, whose events
 * write their names to a log and can be made to throw. SetUp() declares the fields, loads packet()
 * and only then attaches the hooks, so a test begins with an empty log. Tests that run many cases
 * call reload() between them, and packet() doubles as the expected value for unchanged data.
 */
#pragma once

#include "frame/core/RecordSet.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

// A rule-like record set with three loaded rows and every event written to a log.
class RecordSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        set.addField(QStringLiteral("CD"), frame::FieldType::String, 4);
        set.addField(QStringLiteral("NM"), frame::FieldType::String, 10);
        set.addField(QStringLiteral("VR"), frame::FieldType::Double);
        set.addField(QStringLiteral("DT"), frame::FieldType::DateTime);
        set.loadPacket(packet());
        attachLog();
    }

    // Back to the three loaded rows, with the log kept attached and emptied.
    void reload()
    {
        {
            // While this guard lives, the steps below neither write to the log nor throw because
            // of `failing`. The inner block ends its life before the log is cleared.
            frame::RecordSet::DetachedHandlers off(set);
            set.cancel();
            // Only switches filtering off; a case that filters sets its own conditions first.
            set.setFiltered(false);
            set.loadPacket(packet());
        }
        log.clear();
        failing.clear();
    }

    static frame::DataPacket packet()
    {
        frame::DataPacket p;
        p.fields = {{QStringLiteral("CD"), frame::FieldType::String, 4},
                    {QStringLiteral("NM"), frame::FieldType::String, 10},
                    {QStringLiteral("VR"), frame::FieldType::Double, 0},
                    {QStringLiteral("DT"), frame::FieldType::DateTime, 0}};
        const QDateTime day(QDate(2026, 1, 1), QTime(0, 0));
        // Tests rely on these details: B2 alone has no DT, the names mix upper and lower case, and
        // VR rises from 1 to 3.
        p.rows = {{QStringLiteral("A1"), QStringLiteral("Alfa"), 1.0, day},
                  {QStringLiteral("B2"), QStringLiteral("beta"), 2.0, QVariant()},
                  {QStringLiteral("C3"), QStringLiteral("Gama"), 3.0, day}};
        return p;
    }

    // Every event appends its name; the one named in `failing` throws after logging.
    void attachLog()
    {
        auto &e = set.events();
        const auto hook = [this](const char *name) {
            // Keeps the bare pointer, which stays valid because the names passed in are string
            // literals.
            return [this, name](frame::RecordSet &) {
                log << QString::fromLatin1(name);
                if (failing == QLatin1String(name))
                    throw std::runtime_error(name);
            };
        };
        e.onNewRecord = hook("onNewRecord");
        e.beforeInsert = hook("beforeInsert");
        e.afterInsert = hook("afterInsert");
        e.beforeEdit = hook("beforeEdit");
        e.afterEdit = hook("afterEdit");
        e.beforePost = hook("beforePost");
        e.afterPost = hook("afterPost");
        e.beforeDelete = hook("beforeDelete");
        e.afterDelete = hook("afterDelete");
        e.beforeScroll = hook("beforeScroll");
        e.afterScroll = hook("afterScroll");
        e.beforeCancel = hook("beforeCancel");
        e.afterCancel = hook("afterCancel");
    }

    QString cd() const { return set.fieldValue(QStringLiteral("CD")).toString(); }
    frame::Field &f(const char *name) { return *set.fieldByName(QString::fromLatin1(name)); }

    frame::RecordSet set{QStringLiteral("cdsRegra")};
    QStringList log;
    // Name of the event whose hook throws. While empty it matches no hook, so none throws.
    QString failing;
};
