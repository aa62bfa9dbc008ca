#pragma once

#include <QSqlDatabase>

namespace server {

// One database transaction that rolls back in its destructor unless commit() ran, so a
// request that fails on any path changes nothing. Throws DatabaseError when the database
// cannot begin or commit.
class Transaction final
{
public:
    // write: the request will write. SQLite then takes its write lock at BEGIN (IMMEDIATE),
    // so two writers queue on the busy timeout instead of one failing when it upgrades a
    // read snapshot another writer has made stale.
    explicit Transaction(QSqlDatabase db, bool write = false);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

}  // namespace server
