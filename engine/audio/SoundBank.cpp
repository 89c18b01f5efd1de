/*
 * Turns a folder of recipe files into finished sample buffers held by name. Load passes each file
 * through ReadSoundRecipe and the synthesiser, then Add stores the result; a failing file adds its
 * errors and the loop goes on. Sounds are handed out as shared pointers to const data, so a voice
 * keeps its samples alive even after Add has replaced that name.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesiser.h"
#include "engine/serial/ReadContext.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine
{

std::vector<std::string> SoundBank::Load(const std::filesystem::path& folder)
{
    std::vector<std::string> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
    {
        return errors;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        if (entry.path().extension() == ".json")
        {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the errors the same order on every run.
    std::sort(files.begin(), files.end());
    const Synthesiser synth(kSampleRate);
    for (const std::filesystem::path& file : files)
    {
        ReadContext context(file.string(), ReadMode::Strict);
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in)
        {
            errors.push_back(file.string() + ": /: cannot be read");
            continue;
        }
        SoundRecipe recipe;
        if (!ReadSoundRecipe(text.str(), recipe, context))
        {
            for (const ReadError& error : context.Errors())
            {
                errors.push_back(error.ToString());
            }
            continue;
        }
        Add(Sound{.name = file.stem().string(), .samples = synth.Render(recipe), .music = recipe.IsMusic()});
    }
    return errors;
}

void SoundBank::Add(Sound sound)
{
    // The key is copied first because the move on the next line empties sound.name.
    std::string name = sound.name;
    sounds_[std::move(name)] = std::make_shared<const Sound>(std::move(sound));
}

SoundPtr SoundBank::Find(std::string_view name) const
{
    const auto found = sounds_.find(name);
    return found == sounds_.end() ? nullptr : found->second;
}

} // namespace engine
