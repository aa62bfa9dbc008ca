#pragma once

#include <QSqlDatabase>

namespace server {

// One database transaction that rolls back in its destructor unless commit() ran, so a
// request that fails on any path changes nothing. Throws DatabaseError when the database
// cannot begin or commit.
class Transaction final
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

}  // namespace server
