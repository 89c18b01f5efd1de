/*
 * Checks how named text resources are loaded from the resources folder under an asset root, and
 * how that root is chosen. Each loading test writes files into a fresh temporary directory, builds
 * a loader on it and looks at both the returned text and the reported reason. Failures come back
 * as an empty optional, with the reason in the caller's error string or, without one, in the log.
 */
#include "engine/core/TextResources.h"

#include "engine/core/Log.h"
#include "engine/core/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

class TextResourcesTest : public ::testing::Test
{
  protected:
    void SetUp() override { fs::create_directories(temp_.Path() / "resources"); }

    // Binary mode keeps line ends as given, so a comparison with the loaded text is byte for byte.
    // The file is closed when the temporary stream ends, before any load.
    void Put(const fs::path& relative, const std::string& text)
    {
        std::ofstream(temp_.Path() / relative, std::ios::binary) << text;
    }

    testsupport::TempDir temp_;
};

TEST_F(TextResourcesTest, LoadsTheFileTextUnchanged)
{
    const std::string text = "{\n  \"energy\": 30,\n  \"name\": \"caf\xC3\xA9\"\n}\n";
    Put("resources/configuration.json", text);
    Put("resources/en.texts.json", "[]");
    Put("resources/with space.json", "{}");
    TextResources resources(temp_.Path());
    // A known starting value shows that a successful load leaves the error string alone.
    std::string error = "untouched";
    EXPECT_EQ(resources.Load("configuration", &error), text);
    EXPECT_EQ(resources.Load("en.texts"), "[]") << "a dot inside a name is fine";
    EXPECT_EQ(resources.Load("with space"), "{}");
    EXPECT_EQ(error, "untouched");
}

TEST_F(TextResourcesTest, MissingResourceNamesThePath)
{
    TextResources resources(temp_.Path());
    const std::string expectedPath = (temp_.Path() / "resources" / "configuration.json").string();

    std::string error;
    EXPECT_EQ(resources.Load("configuration", &error), std::nullopt);
    EXPECT_NE(error.find(expectedPath), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;

    // Without an error slot the reason goes to the log.
    LogCapture log;
    EXPECT_EQ(resources.Load("configuration"), std::nullopt);
    EXPECT_EQ(log.Count(expectedPath), 1u);
}

TEST_F(TextResourcesTest, UnreadableResourceNamesThePath)
{
    // A directory with the expected file name exists but cannot be read as text, which reaches the
    // read failure without relying on file permissions.
    fs::create_directory(temp_.Path() / "resources" / "folder.json");
    TextResources resources(temp_.Path());
    std::string error;
    EXPECT_EQ(resources.Load("folder", &error), std::nullopt);
    EXPECT_NE(error.find((temp_.Path() / "resources" / "folder.json").string()), std::string::npos) << error;
}

TEST_F(TextResourcesTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    // Bait outside resources/ that an unchecked name would reach.
    Put("secret.json", "outside");
    fs::create_directories(temp_.Path() / "resources" / "sub");
    Put("resources/sub/inner.json", "nested");
    TextResources resources(temp_.Path());

    // The explicit length 7 keeps the embedded null and the "ig" after it; without a length the
    // string would end at "conf".
    const std::string names[] = {"",           ".",         "..",
                                 "../secret",  "sub/inner", "/etc/passwd",
                                 "..\\secret", "sub/",      std::string("conf\0ig", 7)};
    for (const std::string& name : names)
    {
        std::string error;
        EXPECT_EQ(resources.Load(name, &error), std::nullopt) << "name \"" << name << "\"";
        // An empty result alone could also mean a missing file, so the text must say that the name
        // was refused. The files behind "../secret" and "sub/inner" do exist.
        EXPECT_NE(error.find("refused"), std::string::npos) << "name \"" << name << "\": " << error;
    }
}

TEST(DefaultAssetDir, EnvironmentOverridesTheBuiltInFolder)
{
    {
        // Clears any value from the shell that runs the tests; the inner scope restores it before
        // the next case begins.
        test::ScopedEnv unset("STARBADGE_ASSETS", std::nullopt);
        EXPECT_EQ(DefaultAssetDir(), fs::path(STARBADGE_ASSET_DIR));
        EXPECT_TRUE(fs::is_directory(DefaultAssetDir() / "resources")) << DefaultAssetDir();
    }
    {
        test::ScopedEnv empty("STARBADGE_ASSETS", "");
        EXPECT_EQ(DefaultAssetDir(), fs::path(STARBADGE_ASSET_DIR));
    }
    test::ScopedEnv set("STARBADGE_ASSETS", "/opt/starbadge/assets");
    EXPECT_EQ(DefaultAssetDir(), fs::path("/opt/starbadge/assets"));
}

} // namespace
} // namespace engine
