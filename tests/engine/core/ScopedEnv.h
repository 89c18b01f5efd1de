/*
 * Both helpers tie a change outside the program to an object's lifetime: the constructor makes it
 * and the destructor undoes it. Copying is disabled because a second owner would undo the same
 * change twice. The environment belongs to the whole process, so nested overrides of one variable
 * must end in reverse order.
 */
#pragma once
// Test helpers: an environment variable set or unset for one scope, and a
// fresh temporary directory removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace engine::test
{

class ScopedEnv
{
  public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name))
    {
        // A variable that was not set leaves old_ empty, so the destructor unsets it again instead
        // of setting it to an empty string.
        if (const char* old = std::getenv(name_.c_str()))
        {
            old_ = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
        {
            ::setenv(name_.c_str(), value->c_str(), 1);
        }
        else
        {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

class TempDir
{
  public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "starbadge-test-XXXXXX").string();
        // mkdtemp replaces the X characters in this buffer, so the string holds the real directory
        // name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        path_ = pattern;
    }
    ~TempDir()
    {
        // Takes any removal error, so that the destructor does not throw.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace engine::test
