#pragma once
// Every sound of the game, rendered once from assets/sounds/*.json (one sound a file, named after
// the file). A file that does not read is left out with errors naming the file and the JSON path;
// the other sounds still load, and asking for a missing one gives nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct Sound
{
    std::string name;
    std::vector<float> samples; // mono, at the bank's rate
    bool music = false;          // loops on the music bus
};

using SoundPtr = std::shared_ptr<const Sound>;

class SoundBank
{
  public:
    static constexpr int kSampleRate = 44100;

    // Reads and renders every .json file of `folder`, in name order. Returns the errors, one line
    // each ("<file>: <path>: <message>"); an absent folder is no error (a game without sounds).
    std::vector<std::string> Load(const std::filesystem::path& folder);
    // Adds or replaces one sound (tests build theirs without files).
    void Add(Sound sound);

    SoundPtr Find(std::string_view name) const;
    const std::map<std::string, SoundPtr, std::less<>>& Sounds() const { return sounds_; }

  private:
    std::map<std::string, SoundPtr, std::less<>> sounds_;
};

} // namespace engine
