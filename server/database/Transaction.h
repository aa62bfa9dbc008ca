#pragma once

namespace sql {

class Connection;

// One database transaction that rolls back in its destructor unless commit() ran, so a
// request or a set-up step that fails on any path changes nothing.
class Transaction final
{
public:
    // write: the transaction will write. SQLite then takes its write lock at BEGIN
    // (IMMEDIATE), so two writers queue on the busy timeout instead of one failing when it
    // upgrades a read snapshot another writer has made stale.
    explicit Transaction(Connection &db, bool write = false);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();  // runs what was deferred first; throws DatabaseError

private:
    Connection &m_db;
    bool m_open = false;
};

}  // namespace sql
