/*
 * Find and Keep share one mutex-guarded map; after a null from Find, the lock is free while the
 * caller parses.
 */
#include "engine/serial/ParsedFileCache.h"

#include <mutex>
#include <unordered_map>

namespace engine
{

namespace
{
struct Entry
{
    std::string text;
    std::shared_ptr<const nlohmann::json> json;
};

std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}

// Use the returned reference only while holding TableLock().
std::unordered_map<std::string, Entry>& Table()
{
    static std::unordered_map<std::string, Entry> table;
    return table;
}
} // namespace

std::shared_ptr<const nlohmann::json> ParsedFileCache::Find(const std::string& path, const std::string& text)
{
    std::lock_guard<std::mutex> hold(TableLock());
    const auto it = Table().find(path);
    // The pointer is copied under the lock, so a later Keep cannot free a document still in use.
    return it != Table().end() && it->second.text == text ? it->second.json : nullptr;
}

void ParsedFileCache::Keep(const std::string& path, std::string text, std::shared_ptr<const nlohmann::json> json)
{
    std::lock_guard<std::mutex> hold(TableLock());
    // When two threads both miss, the later Keep wins.
    Table()[path] = Entry{std::move(text), std::move(json)};
}

} // namespace engine
