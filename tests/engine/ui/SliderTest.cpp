/*
 * Checks that a slider keeps its value inside its range whatever the order of the setters, that it
 * reports changes of the shown value, and that dragging and scene files obey the same limits. The
 * slider remembers the value last asked for apart from the one it shows, and the range setters
 * derive the shown one again. Most tests call the setters directly on a plain World; the drag test
 * needs a UiTestWorld for its pointer input and layout.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace
{

struct Setting
{
    // The loop in the test treats a letter other than 'm' or 'M' as a value.
    char what; // 'm' min, 'M' max, 'v' value
    float amount;
};

struct SliderCase
{
    const char* name;
    std::vector<Setting> settings; // applied in order to a fresh 0..1 slider at 0
    float min, max, value;
};

TEST(SliderTest, ValueStaysInRangeWhicheverIsSetFirst)
{
    // Setting one limit past the other drags the other along, so the range never turns inside out.
    // In "value then range" 15 is first shown as 1; the minimum of 10 lifts the maximum to 10 and
    // shows 10; the maximum of 20 then lets 15 through. In "max below min", -20 pulls the minimum
    // down from -10 and the value with it.
    const SliderCase cases[] = {
        {"range then value", {{'m', 10}, {'M', 20}, {'v', 15}}, 10, 20, 15},
        {"value then range", {{'v', 15}, {'m', 10}, {'M', 20}}, 10, 20, 15},
        {"max, value, min", {{'M', 20}, {'v', 15}, {'m', 10}}, 10, 20, 15},
        {"value, max, min", {{'v', 15}, {'M', 20}, {'m', 10}}, 10, 20, 15},
        {"value above max is clamped", {{'v', 5}}, 0, 1, 1},
        {"value below min is clamped", {{'v', -3}}, 0, 1, 0},
        {"max lowered under the value clamps it", {{'M', 100}, {'v', 80}, {'M', 50}}, 0, 50, 50},
        {"min raised over the value clamps it", {{'M', 100}, {'v', 20}, {'m', 40}}, 40, 100, 40},
        {"narrowed then widened: the asked-for value returns",
         {{'M', 100}, {'v', 80}, {'M', 50}, {'M', 90}},
         0,
         90,
         80},
        {"min above max raises max", {{'m', 5}}, 5, 5, 5},
        {"max below min lowers min", {{'m', -10}, {'M', -20}}, -20, -20, -20},
        {"negative range in either order", {{'M', -10}, {'m', -20}, {'v', -15}}, -20, -10, -15},
        {"negative range, min first", {{'m', -20}, {'M', -10}, {'v', -15}}, -20, -10, -15},
        {"a new value replaces the remembered one",
         {{'M', 100}, {'v', 80}, {'M', 50}, {'v', 30}, {'M', 90}},
         0,
         90,
         30},
    };
    for (const SliderCase& c : cases)
    {
        World world;
        auto& slider = world.CreateObject("Slider").AddComponent<Slider>();
        for (const Setting& s : c.settings)
        {
            if (s.what == 'm')
            {
                slider.SetMinValue(s.amount);
            }
            else if (s.what == 'M')
            {
                slider.SetMaxValue(s.amount);
            }
            else
            {
                slider.SetValue(s.amount);
            }
            // Checked after each setter and not just at the end, since callers can read the slider
            // between two calls.
            ASSERT_LE(slider.MinValue(), slider.MaxValue()) << c.name;
            ASSERT_GE(slider.Value(), slider.MinValue()) << c.name;
            ASSERT_LE(slider.Value(), slider.MaxValue()) << c.name;
        }
        EXPECT_FLOAT_EQ(slider.MinValue(), c.min) << c.name;
        EXPECT_FLOAT_EQ(slider.MaxValue(), c.max) << c.name;
        EXPECT_FLOAT_EQ(slider.Value(), c.value) << c.name;
    }
}

TEST(SliderTest, PublishesOnlyRealChangesOfTheShownValue)
{
    World world;
    auto& slider = world.CreateObject("Slider").AddComponent<Slider>();
    slider.SetMaxValue(10);
    std::vector<float> seen;
    // Subscribing does not deliver the current value here: the expected list starts with 8, not
    // with the initial 0.
    auto sub = slider.OnValueChanged().Subscribe([&](float v) { seen.push_back(v); });
    slider.SetValue(8);
    slider.SetValue(8);
    slider.SetValue(12); // shown as 10
    slider.SetValue(15); // still 10: no news
    // Lowering the maximum changes the shown value from 10 to 5, so it is published although
    // nobody set a value.
    slider.SetMaxValue(5);
    slider.SetMaxValue(20); // the asked-for 15 comes back
    EXPECT_EQ(seen, (std::vector<float>{8, 10, 5, 15}));
}

TEST(SliderTest, DraggingSetsTheValueAlongTheTrack)
{
    uitest::UiTestWorld t;
    SceneObject& track = t.Box("Volume", 100, 500, 400, 40);
    auto& slider = track.AddComponent<Slider>();
    slider.SetRange(0, 200);
    // The track runs from x 100 to 500, so 200 is a quarter of the way and gives 50 of 200. The
    // press alone sets the value, before a move.
    t.input->PointerDown({200, 520});
    EXPECT_FLOAT_EQ(slider.Value(), 50);
    // The pointer is far outside the track, yet the drag begun on it continues and the position is
    // clamped to the end.
    t.input->PointerMove({900, 520});
    EXPECT_FLOAT_EQ(slider.Value(), 200) << "past the end stays at the maximum";
    t.input->PointerUp({900, 520});

    slider.interactable = false;
    // If it were accepted, this press would give 25, an eighth of the track.
    t.input->PointerDown({150, 520});
    t.input->PointerUp({150, 520});
    EXPECT_FLOAT_EQ(slider.Value(), 200) << "a non-interactable slider ignores the pointer";
}

TEST(SliderTest, FileWithMinimumAboveMaximumIsLoggedAndReadAsOnePoint)
{
    testsupport::TempDir dir;
    // The minimum wins: the maximum is raised from 2 to 4, and the value 3 is clamped into the
    // single point that remains.
    dir.Write("scenes/S.json", R"({"objects": [{"name": "S", "components": [
        {"type": "Slider", "minValue": 4, "maxValue": 2, "value": 3}]}]})");
    RegisterUiTypes();
    World world{WorldSettings{.assetDir = dir.Path()}};
    LogCapture log;
    // Fatal, because without the scene there is no object "S" to dereference below. The load
    // itself succeeds; the bad range is just logged.
    ASSERT_TRUE(world.LoadScene("S"));
    const Slider* slider = world.FindByPath("S")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->MinValue(), 4);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 4);
    EXPECT_FLOAT_EQ(slider->Value(), 4);
    EXPECT_TRUE(log.Contains("Slider on \"S\": minValue 4 is above maxValue 2"));
}

} // namespace
