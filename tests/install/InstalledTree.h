#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// This build installed into a temporary prefix, and its programs run from there with an
// environment that points at nothing of the build or source tree.
class InstalledTree final
{
public:
    InstalledTree();

    bool isValid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString path(const QString &relative) const { return m_prefix.filePath(relative); }

    struct Run
    {
        int exitCode = -1;  // -1: crashed or did not finish
        QString out;
        QString err;
    };
    // Runs an installed program to its end, or starts one that keeps running.
    Run run(const QString &program, const QStringList &args) const;
    void start(QProcess &process, const QString &program, const QStringList &args) const;

private:
    QProcessEnvironment environment() const;

    QTemporaryDir m_prefix;
    QTemporaryDir m_home;
    QString m_error;
};
