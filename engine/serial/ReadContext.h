#pragma once
// Where a JSON reader is and what went wrong so far.
//
// Readers never stop at the first bad value: they note an error and go on, so a
// designer sees every mistake in a file at once. Each error keeps the file name
// and the JSON pointer (RFC 6901) of the value it is about, e.g.
//   assets/scenes/Game.json: /objects/3/components/1/radius: expected a number
// The root value's path is written "/" so a line never has an empty middle part.
//
// The path lives in one string; Enter() appends a segment and the returned scope
// cuts it off again, so walking a big file does not allocate per value.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct ReadError
{
    std::string file;
    std::string path;
    std::string message;

    // "<file>: <path>: <message>"
    std::string ToString() const;
};

enum class ReadMode
{
    // Progress documents and settings: keys match regardless of letter case,
    // unknown keys and nulls are tolerated, enums may be numbers.
    Lenient,
    // Files the designers write: names match exactly and unknown keys are errors.
    Strict,
};

class ReadContext
{
  public:
    // Leaves the segment it entered when it goes out of scope. Scopes must end in
    // the reverse order they were made, which block scoping gives for free.
    class Scope
    {
      public:
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        friend class ReadContext;
        Scope(ReadContext& context, std::size_t previousLength, std::size_t depth);
        ReadContext& context_;
        std::size_t previousLength_;
        std::size_t depth_;
    };

    explicit ReadContext(std::string file, ReadMode mode = ReadMode::Lenient);

    [[nodiscard]] Scope Enter(std::string_view key);
    [[nodiscard]] Scope Enter(std::size_t index);

    // The JSON pointer of the value being read; "/" at the root.
    std::string Path() const;
    const std::string& File() const { return file_; }
    bool Strict() const { return mode_ == ReadMode::Strict; }
    ReadMode Mode() const { return mode_; }
    // For a lenient reader of a stored document that must not lose data quietly: records then note a
    // field that is absent (other than an optional one) and a key no field reads as errors, since the
    // next save would write the field's default in its place or leave the key out.
    void ReportDropped() { reportDropped_ = true; }
    bool ReportsDropped() const { return reportDropped_; }

    // Notes an error about the value at the current path.
    void Fail(std::string message);
    // Notes an error about a value read earlier, at the path it had then.
    void FailAt(std::string path, std::string message);

    bool Ok() const { return errors_.empty(); }
    const std::vector<ReadError>& Errors() const { return errors_; }
    // Every error as "<file>: <path>: <message>", one per line.
    std::string ErrorText() const;

  private:
    std::string file_;
    ReadMode mode_;
    bool reportDropped_ = false;
    std::string path_;
    std::size_t depth_ = 0;
    std::vector<ReadError> errors_;
};

// Escapes one JSON pointer segment: "~" becomes "~0" and "/" becomes "~1".
std::string EscapePointerSegment(std::string_view segment);

} // namespace engine
