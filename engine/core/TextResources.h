#pragma once
// Text resources shipped with the game, looked up by name: the resource
// "configuration" is the file <assetsRoot>/resources/configuration.json.
// Load returns the file's text unparsed; the caller knows its shape.
//
// Names are plain file names: empty names, "." and "..", and anything holding
// '/', '\\' or a NUL byte are refused, so a name can never reach outside the
// resources folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class TextResources
{
  public:
    explicit TextResources(std::filesystem::path assetsRoot);

    // The text of the resource, or nothing with the reason (naming the full
    // path) in *error. Without an error slot the reason is logged instead, so
    // it is never lost.
    std::optional<std::string> Load(std::string_view name, std::string* error = nullptr) const;

    std::filesystem::path PathOf(std::string_view name) const;
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

// The assets folder: $STARBADGE_ASSETS when set and not empty, else the
// repository's assets/ folder the build was configured with.
std::filesystem::path DefaultAssetDir();

} // namespace engine
