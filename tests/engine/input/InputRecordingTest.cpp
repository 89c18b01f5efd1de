// The recording file: everything a run kept reads back bit for bit, a damaged file is named with its
// line, and the data digest tells folders apart by names and bytes.
#include "engine/input/InputRecording.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace engine;

namespace
{

using Kind = InputEvent::Kind;
using Point = InputRecording::Point;

// Builds the recording the round-trip tests share: a frame without inputs, one with a mix of kinds
// at both input points, and one with a single input. Its values are hard to write as text: quotes
// inside strings, extreme floats, digests with leading zeros.
InputRecording EveryKindOfInput()
{
    InputRecording r;
    r.seed = 18446744073709551557ull; // beyond what a signed or a double would hold exactly
    r.step = 1.0 / 60;
    r.start = {"--scene", "Game", "--hero", "a \"quoted\" name"};
    r.data = "0123456789abcdef";
    // In the raw literal the \n is a backslash and an n, not a line break, so the JSON stays on
    // one line, as a format read line by line needs. Its escaped quotes must come back unchanged
    // too.
    r.preferences = R"({"TutorialCompleted":1,"VH_PROGRESS":"{\"Coins\":5}\nline"})";
    r.frames.resize(3);
    // A frame with no inputs still has its digest and must be read back as a frame; a digest of 0
    // must not be taken for a missing one.
    r.frames[0].checksum = 0;
    r.frames[1].checksum = 0xffffffffffffffffull;
    r.frames[1].inputs = {
        // Values a shortest-text writer could get wrong: a fraction with no exact decimal, the
        // smallest normal, a negative zero.
        {Point::BeforeFrame, {.kind = Kind::PointerDown, .pointer = 0, .position = {0.1f, 1919.999f}}},
        {Point::BeforeFrame,
         {.kind = Kind::PointerMove, .pointer = 7, .position = {std::numeric_limits<float>::min(), -0.0f}}},
        {Point::BeforeFrame, {.kind = Kind::PointerUp, .pointer = 1000, .position = {540.0f, 3.4e38f}}},
        {Point::BeforeFrame, {.kind = Kind::CancelPointers}},
        {Point::FrameStart, {.kind = Kind::KeyDown, .key = Key::W}},
        {Point::FrameStart, {.kind = Kind::KeyUp, .key = Key::Escape}},
        {Point::BeforeFrame, {.kind = Kind::ReleaseKeys}},
        {Point::BeforeFrame, {.kind = Kind::ControllerStick, .position = {-1.0f, 0.333333343f}}},
        {Point::FrameStart,
         {.kind = Kind::JoystickAxes, .position = {-0.923f, 0.385f}, .path = "Canvas/Left Stick \"2\"/Knob"}},
        {Point::BeforeFrame, {.kind = Kind::ScreenSize, .position = {1080.0f, 2340.0f}}},
        {Point::BeforeFrame, {.kind = Kind::Back}},
        {Point::BeforeFrame, {.kind = Kind::Scroll, .position = {270.5f, 480.0f}, .delta = {-0.25f, 60.0f}}},
        {Point::BeforeFrame, {.kind = Kind::FocusLost}},
        {Point::BeforeFrame, {.kind = Kind::Closing}},
    };
    // The leading zero has to be written out: the parser refuses a digest that is too short, as
    // the "0000" case below shows.
    r.frames[2].checksum = 0x0123456789abcdefull;
    r.frames[2].inputs = {{Point::FrameStart, {.kind = Kind::PointerDown, .pointer = 3, .position = {1, 2}}}};
    return r;
}

// Goes from recording to text and back and compares field by field, so a failure says which frame
// and input differ; the last check compares the whole text.
TEST(InputRecordingTest, EveryInputAndTheStartReadBackExactly)
{
    const InputRecording original = EveryKindOfInput();
    const std::string text = original.ToText();
    std::string error;
    const std::optional<InputRecording> read = InputRecording::Parse(text, "run.rec", error);
    ASSERT_TRUE(read) << error << "\n" << text;

    EXPECT_EQ(read->seed, original.seed);
    // Exact equality of doubles: 1.0 / 60 has no finite binary or decimal form, so text with too
    // few digits would come back as a different step.
    EXPECT_EQ(read->step, original.step);
    EXPECT_EQ(read->start, original.start);
    EXPECT_EQ(read->data, original.data);
    EXPECT_EQ(read->preferences, original.preferences);
    // ASSERT, here and on the inputs below, because the loops index both recordings by the
    // original's sizes.
    ASSERT_EQ(read->frames.size(), original.frames.size());
    for (size_t f = 0; f < original.frames.size(); ++f)
    {
        EXPECT_EQ(read->frames[f].checksum, original.frames[f].checksum) << "frame " << f + 1;
        ASSERT_EQ(read->frames[f].inputs.size(), original.frames[f].inputs.size()) << "frame " << f + 1;
        for (size_t i = 0; i < original.frames[f].inputs.size(); ++i)
        {
            const InputEvent& want = original.frames[f].inputs[i].event;
            const InputEvent& got = read->frames[f].inputs[i].event;
            EXPECT_EQ(read->frames[f].inputs[i].at, original.frames[f].inputs[i].at) << "input " << i;
            EXPECT_EQ(got.kind, want.kind) << "input " << i;
            // Bits, not values: -0 must stay -0 for the replay to hand over what the run did.
            EXPECT_EQ(std::bit_cast<uint32_t>(got.position.x), std::bit_cast<uint32_t>(want.position.x)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(got.position.y), std::bit_cast<uint32_t>(want.position.y)) << i;
            EXPECT_EQ(got.path, want.path) << "input " << i;
            // The pointer number is compared only for the kinds that carry one, and the key below
            // likewise.
            if (want.kind == Kind::PointerDown || want.kind == Kind::PointerMove || want.kind == Kind::PointerUp)
            {
                EXPECT_EQ(got.pointer, want.pointer) << "input " << i;
            }
            if (want.kind == Kind::KeyDown || want.kind == Kind::KeyUp)
            {
                EXPECT_EQ(got.key, want.key) << "input " << i;
            }
        }
    }
    // Written again, the text is the same: nothing is lost or reformatted on the way through.
    EXPECT_EQ(read->ToText(), text);
}

TEST(InputRecordingTest, ADamagedFileIsNamedWithItsLine)
{
    const std::string head = "starbadge-recording 1\nseed 1\nstep 0.016666666666666666\nstart\ndata x\npreferences {}\n";
    struct Case
    {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "run.rec:0: empty"},
        {"recording\n", "run.rec:1: not a recording"},
        {head + "1 = 00000000000000zz\nend 1\n", "run.rec:7: a \"=\" line needs the frame's digest"},
        {head + "1 = 0000\nend 1\n", "run.rec:7: a \"=\" line needs the frame's digest"},
        {head + "2 = 0000000000000000\nend 1\n", "run.rec:7: frame 2 where frame 1 comes next"},
        {head + "1 = 0000000000000000\n1 = 0000000000000000\nend 2\n", "run.rec:8: frame 1 where frame 2"},
        {head + "1 x down 0 1 2\n", "run.rec:7: after the frame comes \"b\""},
        {head + "1 b tap 0 1 2\n", "run.rec:7: unknown input \"tap\""},
        {head + "1 b down 0 1\n", "run.rec:7: \"down\" needs a pointer number and x y"},
        {head + "1 b down 0 1 nan\n", "run.rec:7: \"down\" needs a pointer number and x y"},
        {head + "1 b down 0 1 2 3\n", "run.rec:7: \"down\" has more after it than it takes: \"3\""},
        {head + "1 b key-down Q\n", "run.rec:7: \"key-down\" needs a key"},
        {head + "1 t stick Canvas/Joystick 1 0\n", "run.rec:7: \"stick\" needs the quoted path"},
        {head + "1 t stick \"Canvas/Joystick\" 1\n", "run.rec:7: \"stick\" needs x y"},
        {head + "1 b back\n", "run.rec:7: inputs of frame 1 with no \"=\" line closing it"},
        {head + "1 = 0000000000000000\n", "run.rec:7: no \"end\" line: a cut-off file?"},
        {head + "1 = 0000000000000000\nend 2\n", "run.rec:8: \"end\" says 2 frames, the file has 1"},
        {head + "end 0\n1 = 0000000000000000\n", "run.rec:8: more after the \"end\" line"},
        {"starbadge-recording 1\nseed -1\n", "run.rec:2: \"seed\" needs a whole number"},
        {"starbadge-recording 1\nstep 0\n", "run.rec:2: \"step\" needs the frame's length"},
        {"starbadge-recording 1\nstart --scene\n", "run.rec:2: \"start\" takes quoted arguments"},
        {"starbadge-recording 1\npreferences [1]\n", "run.rec:2: \"preferences\" needs the stored preferences"},
        {"starbadge-recording 1\nframes 3\n", "run.rec:2: unknown line \"frames\""},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, "run.rec", error)) << c.text;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // expected file and line but may go on after it: "run.rec:8: frame 1 where frame 2"
        // accepts a longer text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n" << error;
    }

    std::string error;
    // A path that does not exist fails before a line is read, so the message, compared whole here,
    // has no line number.
    EXPECT_FALSE(InputRecording::Read("/nonexistent/run.rec", error));
    EXPECT_EQ(error, "/nonexistent/run.rec: no such file");
}

TEST(InputRecordingTest, AFileWrittenIsTheFileRead)
{
    testsupport::TempDir dir;
    const InputRecording original = EveryKindOfInput();
    std::string error;
    ASSERT_TRUE(original.Write(dir.Path() / "run.rec", error)) << error;
    const std::optional<InputRecording> read = InputRecording::Read(dir.Path() / "run.rec", error);
    ASSERT_TRUE(read) << error;
    // Comparing the texts is enough here, as the round trip through text has its own
    // field-by-field test.
    EXPECT_EQ(read->ToText(), original.ToText());
}

TEST(InputRecordingTest, TheDataDigestFollowsNamesAndBytes)
{
    testsupport::TempDir a;
    testsupport::TempDir b;
    // Both folders get the same relative names and bytes under different roots, so equal digests
    // show that the folder's own path is left out.
    for (const testsupport::TempDir* dir : {&a, &b})
    {
        dir->Write("scenes/Game.json", R"({"objects": []})");
        dir->Write("configuration.json", "{}");
    }
    const std::string digest = InputRecording::DigestOfFolder(a.Path());
    // Sixteen characters, the same width as the data value in EveryKindOfInput.
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(InputRecording::DigestOfFolder(b.Path()), digest) << "the same files elsewhere";

    b.Write("configuration.json", "{ }");
    EXPECT_NE(InputRecording::DigestOfFolder(b.Path()), digest) << "one byte more";
    // Writing the first bytes again must bring the first digest back. The next check is an ASSERT,
    // because the rename below proves something only from that state.
    b.Write("configuration.json", "{}");
    ASSERT_EQ(InputRecording::DigestOfFolder(b.Path()), digest);

    std::filesystem::rename(b.Path() / "configuration.json", b.Path() / "configuration2.json");
    EXPECT_NE(InputRecording::DigestOfFolder(b.Path()), digest) << "the same bytes under another name";
}

} // namespace
