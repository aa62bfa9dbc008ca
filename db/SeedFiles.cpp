/*
 * Finds the folder that holds the seed CSV files and builds paths into it. Candidates are tried in
 * order and the first containing the marker file wins; with none, a DatabaseError lists the
 * folders tried.
 */
#include "db/Seed.h"
#include "server/database/DatabaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef FISCAL_SEED_DIR
#define FISCAL_SEED_DIR ""
#endif

namespace db {

namespace {

// A file every complete seed folder has.
bool holdsSeed(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/ncm_derived.csv"));
}

QStringList candidates()
{
    QStringList dirs;
    const QString fromEnv = qEnvironmentVariable("FISCAL_SEED_DIR");
    if (!fromEnv.isEmpty())
        return {fromEnv};  // an explicit choice is never second-guessed
    // applicationDirPath() needs an application object, so this candidate is skipped without one.
    if (QCoreApplication::instance()) {
        dirs.append(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/../share/fiscal/seed"));
    }
    dirs.append(QString::fromUtf8(FISCAL_SEED_DIR));
    return dirs;
}

}  // namespace

QString seedDirectory()
{
    const QStringList dirs = candidates();
    for (const QString &dir : dirs) {
        if (holdsSeed(dir))
            return QDir::cleanPath(dir);
    }
    throw sql::DatabaseError(
        QStringLiteral("Arquivos de carga inicial não encontrados (procurados em: %1). "
                       "Informe a pasta em FISCAL_SEED_DIR.")
            .arg(dirs.join(QStringLiteral("; "))));
}

QString seedFile(const QString &name)
{
    // The search runs again on each call, so a missing folder throws here too.
    return seedDirectory() + u'/' + name;
}

}  // namespace db
