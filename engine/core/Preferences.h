#pragma once
// Stored preferences: a small key/value store that survives restarts.
//
// Backed by one human-readable file, <dataDir>/preferences.json: a JSON object
// mapping each key to a JSON string (text values) or a JSON integer (integer
// values). Set and Delete only change memory and mark the store dirty; the
// frame loop calls Flush() once at the end of each frame and the destructor
// flushes, so a burst of changes costs one write. Each write replaces the file
// atomically (see engine/platform/AtomicFile.h): after a crash the file holds
// the old or the new state, never a torn one.
//
// Loading bad data never loses it:
// - a file that does not parse, is not a JSON object or has a key twice is moved aside to
//   "preferences.json.corrupt-<UTC timestamp>" and the store starts empty;
// - a file whose values are fine except some of the wrong kind (not a string,
//   not an integer that fits in 64 bits) keeps the good keys: the original is
//   moved aside the same way (so the dropped values can be repaired by hand)
//   and the cleaned file is written at once;
// - a file that exists but cannot be read is left alone, and this session
//   never writes it, so a later start can still read it.
// Each of these logs one line naming the file and the fault.
//
// Kinds are strict: GetString on an integer key (and GetInt on a text key)
// returns the default. HasKey is true for either kind.
// Not thread-safe: main thread only, one game instance per data directory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{

class Preferences
{
  public:
    static constexpr std::string_view kFileName = "preferences.json";

    // Reads <dataDir>/preferences.json if it exists. The directory is created
    // (mode 0700) on the first write, not here.
    explicit Preferences(std::filesystem::path dataDir);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(std::string_view key) const;
    // Whether the key holds text (as opposed to an integer, or nothing).
    bool HasText(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const;

    // Setting a key to the value (and kind) it already has does not mark the
    // store dirty. Text is stored as JSON, so bytes that are not UTF-8 are
    // written as U+FFFD.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int64_t value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now if anything changed since the last write. Returns
    // false if the write failed (logged once per distinct cause; the store
    // stays dirty and the next Flush tries again).
    bool Flush();
    bool IsDirty() const { return dirty_; }
    // How many times this store has changed the data directory (a write, a file moved aside): a
    // storage that must be told to keep what was written (the browser's) watches it.
    uint64_t DiskChanges() const { return diskChanges_; }

    // Every cause a save failed with, in the order each was first met, and how
    // often; a run that must not end quietly after a lost save reads them.
    struct SaveFailure
    {
        std::string cause;
        std::size_t count = 0;
    };
    const std::vector<SaveFailure>& SaveFailures() const { return saveFailures_; }
    std::size_t FailedSaveCount() const { return failedSaves_; }

    const std::filesystem::path& FilePath() const { return path_; }
    // What the file would hold now: every key and value, as one JSON object.
    std::string Contents() const { return Serialize(); }

  private:
    using Value = std::variant<std::string, int64_t>;

    void Load();
    void SetValue(std::string_view key, Value value);
    void NoteFailedSave(const std::string& cause);
    std::string Serialize() const;

    std::filesystem::path dataDir_;
    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // Set when the file on disk could not be read or moved aside: writing
    // would replace data we never looked at.
    bool writeBlocked_ = false;
    uint64_t diskChanges_ = 0;
    std::vector<SaveFailure> saveFailures_;
    std::size_t failedSaves_ = 0;
};

} // namespace engine
