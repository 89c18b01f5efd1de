/*
 * Saves the variable's current state, applies the requested one, and puts the saved state back in
 * the destructor, unsetting the variable if it was unset before.
 */
#pragma once
// Test helper: an environment variable set or unset for one scope.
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
        // Copied into a string before Apply, since setenv and unsetenv may invalidate what getenv
        // returned.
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
        // An empty string still sets the variable.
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

} // namespace engine::test
