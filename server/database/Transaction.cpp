#include "server/database/Transaction.h"

#include "server/database/Connection.h"

namespace sql {

Transaction::Transaction(Connection &db, bool write) : m_db(db)
{
    m_db.begin(write);
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    m_db.commit();  // on a throw the destructor still rolls back what is left
    m_open = false;
}

}  // namespace sql
