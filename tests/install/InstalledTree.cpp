/*
 * Runs cmake --install into a temporary prefix once, in the constructor, and then starts programs
 * from that prefix's bin folder. A failed install leaves its output in m_error, which makes
 * isValid false, so check that first. Both start and run use the same cleaned environment; run
 * adds the wait and collects the exit code and output.
 */
#include "InstalledTree.h"

#include <QProcess>

using namespace Qt::StringLiterals;

InstalledTree::InstalledTree()
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(
        QStringLiteral(FISCAL_CMAKE_COMMAND),
        {u"--install"_s, QStringLiteral(FISCAL_BUILD_DIR), u"--prefix"_s, m_prefix.path()});
    if (!install.waitForFinished(120000) || install.exitStatus() != QProcess::NormalExit ||
        install.exitCode() != 0)
        m_error = u"cmake --install falhou: "_s + QString::fromUtf8(install.readAll());
}

QProcessEnvironment InstalledTree::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : env.keys()) {
        if (key.startsWith(u"FISCAL_"_s))
            env.remove(key);
    }
    // Without this variable the programs must find their libraries by their own search path.
    env.remove(u"LD_LIBRARY_PATH"_s);
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"FISCAL_DATA_DIR"_s, m_home.filePath(u"dados"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
    return env;
}

void InstalledTree::start(QProcess &process, const QString &program, const QStringList &args) const
{
    process.setProcessEnvironment(environment());
    process.start(path(u"bin/"_s + program), args);
}

InstalledTree::Run InstalledTree::run(const QString &program, const QStringList &args) const
{
    QProcess process;
    start(process, program, args);
    Run result;
    // After a timeout the result keeps exit code -1 and empty output; the second wait lets the
    // killed process end before its QProcess is destroyed.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
