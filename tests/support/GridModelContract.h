#pragma once

#include "frame/widgets/DbGridModel.h"

#include <QAbstractItemModelTester>
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// While one of these lives, the model of every grid built is watched by Qt's model tester:
// a breach of the model contract (rows announced after they changed, a bad index in a
// change signal ...) fails the running test with the tester's own words.
class GridModelContract
{
public:
    GridModelContract()
    {
        frame::DbGridModel::setCreationHook([](frame::DbGridModel &model) {
            new QAbstractItemModelTester(
                &model, QAbstractItemModelTester::FailureReportingMode::Warning, &model);
        });
        previousHandler() = qInstallMessageHandler(&report);
    }
    ~GridModelContract()
    {
        frame::DbGridModel::setCreationHook(nullptr);
        qInstallMessageHandler(previousHandler());
    }
    GridModelContract(const GridModelContract &) = delete;
    GridModelContract &operator=(const GridModelContract &) = delete;

private:
    static QtMessageHandler &previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void report(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && context.category &&
            QByteArray(context.category) == QByteArrayLiteral("qt.modeltest"))
            ADD_FAILURE() << "Model contract: " << text.toStdString();
        if (previousHandler())
            previousHandler()(type, context, text);
    }
};
