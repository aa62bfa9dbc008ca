#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <shared_mutex>

namespace sql {
class Connection;
}

namespace server {

// The change counter read by `sql` (one row, one integer), as text; empty when its row is
// missing.
QString storedCounter(sql::Connection &db, const QString &sql);

// A value read from the database at one reading of its change counter, shared by the
// worker threads. A caller that finds it older than the counter it read reads it again;
// one caller reads while the others wait for it, and the value, immutable once built, is
// shared without a lock.
template <class T>
class VersionedCache final
{
public:
    // The value at `version`: the kept one when it is of that version, else `read()`'s,
    // which is then kept.
    template <class Read>
    std::shared_ptr<const T> current(const QString &version, Read &&read)
    {
        if (auto value = cached(version))
            return value;
        const std::lock_guard building(m_building);
        if (auto value = cached(version))
            return value;  // another worker read it meanwhile
        std::shared_ptr<const T> value = read();
        const std::unique_lock lock(m_lock);
        m_version = version;
        m_value = value;
        return value;
    }

private:
    std::shared_ptr<const T> cached(const QString &version) const
    {
        const std::shared_lock lock(m_lock);
        return m_value && m_version == version ? m_value : nullptr;
    }

    mutable std::shared_mutex m_lock;  // guards the pointer and its version only
    QString m_version;
    std::shared_ptr<const T> m_value;
    std::mutex m_building;
};

}  // namespace server
