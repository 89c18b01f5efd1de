#pragma once
// Where the player's data (preferences, saves) lives. First match wins:
//   1. the --data-dir value, when given and not empty;
//   2. $STARBADGE_DATA_DIR, when set and not empty;
//   3. $XDG_DATA_HOME/starbadge, when XDG_DATA_HOME is an absolute path
//      (the XDG rules say a relative one is to be ignored);
//   4. $HOME/.local/share/starbadge, with the account's home directory from
//      the password database when HOME is unset or empty;
//   5. ./starbadge-data as a last resort (logged).
// Nothing is created here; the writer creates the directory when it saves.
#include <filesystem>
#include <optional>
#include <string>

namespace engine
{

std::filesystem::path ResolveDataDir(std::optional<std::string> cliDataDir);

} // namespace engine
