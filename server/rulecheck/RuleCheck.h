#pragma once

#include "frame/wire/Packet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace server {

// One inconsistency of a stored rule: its code and the tax, CST, fiscal code, rate, CFOP and
// detail level it concerns (empty where the problem is the rule's as a whole).
struct RuleProblem
{
    // Every member has an initialiser, so a designated initialiser may leave any out.
    int code = 0;
    QString tax{};
    QString nfe{};
    QString cst{};
    QString fiscal{};
    QVariant rate{};  // null when the detail has none or the problem is not a detail's
    QString cfop{};
    QString level{};  // "S" default, "X" NCM, "N" product; empty for the rule's own problems

    bool operator==(const RuleProblem &) const = default;
};

// Every inconsistency that keeps the stored rule from being activated, by code; an empty
// list means it may be activated. Reads inside the caller's transaction.
QList<RuleProblem> checkRule(const QSqlDatabase &db, const QString &rule);

// The fields of the client's error list, in its order.
const QList<frame::FieldDef> &ruleProblemFields();
frame::Row ruleProblemRow(const RuleProblem &problem);

}  // namespace server
