/*
 * Tests an installed copy of the programs instead of the build tree. The fixture installs into a
 * fresh temporary prefix, and SetUp stops a test before its body when that install failed. One
 * test checks where files land and that the server starts, one seeds a database from an edited
 * seed file and reads the result back through SQLite, and one runs the desktop program's smoke
 * mode and matches its output.
 */
#include "InstalledTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class InstallTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_tree.isValid()) << m_tree.error().toStdString(); }

    // gtest builds a fixture object per test, so an edit to the installed files in one test can't
    // reach another.
    InstalledTree m_tree;
};

// Renames a state in the installed copy of the seed files only.
void renameInstalledState(const InstalledTree &tree, const QString &from, const QString &to)
{
    QFile csv(tree.path(u"share/fiscal/seed/kelvins_estados.csv"_s));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(csv.readAll());
    csv.close();
    // Ensures the replacement below really changes something; otherwise a test would compare
    // against a name that was never written.
    ASSERT_TRUE(text.contains(from));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    csv.write(text.replace(from, to).toUtf8());
}

QString stateName(const QString &databaseFile, const QString &state)
{
    // The inner scope destroys the query and the connection handle before removeDatabase, because
    // Qt warns when a connection is removed while still in use. A failed open or query, or no
    // matching row, gives an empty name.
    QString name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"installed"_s);
        db.setDatabaseName(databaseFile);
        QSqlQuery query(db.open() ? db : QSqlDatabase());
        query.prepare(u"SELECT NMESTADO FROM ESTADO WHERE SGESTADO = ?"_s);
        query.addBindValue(state);
        if (query.exec() && query.next())
            name = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"installed"_s);
    return name;
}

}  // namespace

TEST_F(InstallTest, ProgramsRunFromThePrefixWithTheirLibrariesElsewhere)
{
    const QStringList files{u"bin/fiscal-server"_s, u"bin/fiscal-desktop"_s,
                            u"bin/pkg_vtr80900.so"_s, u"share/fiscal/seed/ncm_derived.csv"_s};
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo::exists(m_tree.path(file))) << file.toStdString();
    // Not beside the programs: only the RPATH leads them to the frame's libraries.
    EXPECT_EQ(QDir(m_tree.path(u"bin"_s)).entryList({u"libframe_*"_s}), QStringList());

    const InstalledTree::Run help = m_tree.run(u"fiscal-server"_s, {u"--help"_s});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(u"--database"_s)) << help.out.toStdString();
}

TEST_F(InstallTest, ServerSeedsFromTheInstalledSeedFiles)
{
    // Only the installed copy holds the new name, so finding it in the database proves the server
    // read that copy. The commas tie the match to whole CSV fields.
    renameInstalledState(m_tree, u",RO,Rondônia,"_s, u",RO,Rondônia instalada,"_s);
    const QString database = m_tree.path(u"fiscal.sqlite"_s);
    QProcess server;
    // Port 0 lets the system pick a free port.
    m_tree.start(server, u"fiscal-server"_s,
                 {u"--database"_s, u"sqlite:"_s + database, u"--listen"_s, u"127.0.0.1:0"_s,
                  u"--seed"_s, u"reference"_s});
    // The server tells its port once the database is ready.
    QByteArray out;
    while (!out.contains('\n') && server.waitForReadyRead(120000))
        out += server.readAllStandardOutput();
    server.terminate();
    // The server has to be gone before stateName opens its database file.
    ASSERT_TRUE(server.waitForFinished(30000));
    ASSERT_TRUE(out.startsWith("listening on")) << server.readAllStandardError().toStdString();
    EXPECT_EQ(stateName(database, u"RO"_s), u"Rondônia instalada"_s);
}

TEST_F(InstallTest, HostFindsThePackageAndStartsTheServerBesideItself)
{
    const InstalledTree::Run smoke = m_tree.run(u"fiscal-desktop"_s, {u"--smoke"_s});
    ASSERT_EQ(smoke.exitCode, 0) << smoke.err.toStdString();
    // The count may not be zero: "smoke: 12 regras carregadas" matches, "smoke: 0 regras
    // carregadas" doesn't. The multiline option lets the line stand anywhere in the output.
    static const QRegularExpression loaded(u"^smoke: [1-9]\\d* regras carregadas"_s,
                                           QRegularExpression::MultilineOption);
    EXPECT_TRUE(loaded.match(smoke.out).hasMatch()) << smoke.out.toStdString();
}
