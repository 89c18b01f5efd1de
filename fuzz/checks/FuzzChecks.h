#pragma once
// One check per loader of outside text. Each takes one input as the loader would meet it (a stored
// document, a file's bytes, a label's text), runs it through the game's own code and returns what
// went wrong, or an empty text. A crash, a sanitizer report, a leak or a hang is a fault as well; the
// fuzz targets (fuzz/FuzzTarget.cpp) find those, and the test suite replays every kept case through
// the same check.
#include <span>
#include <string>
#include <string_view>

namespace fuzz
{

// Once per process: registers the game's types and mutes the log (STARBADGE_FUZZ_LOG=1 keeps it).
void Prepare();

// The progress document under "VH_PROGRESS": read, save, read again. The save is compact JSON with
// every key in declared order, the second read keeps nothing aside and gives the same record, and
// loading leaves the record as the reader read it.
std::string CheckProgressDocument(std::string_view input);
// preferences.json: loaded, saved, loaded again: the second load moves nothing aside and saves the
// same file.
std::string CheckPreferencesFile(std::string_view input);
// The configuration text: a model or an error, never both; errors name the file and a place; an
// accepted model holds no negative amount.
std::string CheckConfiguration(std::string_view input);
// A scene file built aside: a failed build says why.
std::string CheckSceneFile(std::string_view input);
// A template file loaded and copied into a World.
std::string CheckTemplateFile(std::string_view input);
// A data asset file (the hero catalogue and its heroes); a catalogue is looked through.
std::string CheckDataAsset(std::string_view input);
// An animator controller file: a controller exactly when nothing was wrong.
std::string CheckAnimatorController(std::string_view input);
// A label's rich text: the runs spell the plain text, none is empty, neighbours differ in colour.
std::string CheckRichText(std::string_view input);
// A composite format: the first line is the format, each further line an argument (an integer, a
// number or a text, as it reads).
std::string CheckCompositeFormat(std::string_view input);
// A font file: the file check refuses it, or stb_truetype reads it as the atlas would (metrics,
// glyph indices, every glyph's distance field, kerning) within the sanitizers' sight.
std::string CheckFontFile(std::string_view input);

struct FuzzTarget
{
    std::string_view name;
    std::string (*check)(std::string_view input);
};

// Every check by the name of its fuzz target, its seed folder and its kept cases.
std::span<const FuzzTarget> FuzzTargets();

} // namespace fuzz
