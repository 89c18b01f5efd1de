#pragma once
// Parsed JSON documents kept for the rest of the process, one per file path.
//
// A bot career or a test run loads the same scenes, templates and
// configuration over and over; parsing them is most of a load. The file is
// still read every time and its text compared with the text that was parsed,
// so an edit on disk (a test that changes a copy of the assets, a designer
// saving while the game runs) is parsed afresh and replaces the entry. Only
// documents that parsed are kept: a broken file reports its error every time.
//
// Worlds run on one thread each but may be on different threads, so the table
// is locked; the documents handed out are immutable and shared.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine
{

class ParsedFileCache
{
  public:
    // The document parsed from exactly `text` at `path`, or null.
    static std::shared_ptr<const nlohmann::json> Find(const std::string& path, const std::string& text);
    static void Keep(const std::string& path, std::string text, std::shared_ptr<const nlohmann::json> json);
};

} // namespace engine
