#include "engine/core/HookGuard.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine
{
namespace
{
// The message of the exception being handled.
std::string CurrentMessage()
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}
} // namespace

void HookGuard::ReportFailure() const noexcept
{
    try
    {
        Log::Format("{0} failed on {1}: {2}", hook_, describe_(subject_), CurrentMessage());
    }
    catch (...)
    {
        // Nothing left to tell it with (out of memory); the caller still goes on.
    }
}

void HookGuard::ReportNestedFailure(std::string_view who) noexcept
{
    try
    {
        if (const HookGuard* guard = detail::innermostHookGuard)
        {
            Log::Format("{0} failed in {1} on {2}: {3}", who, guard->hook_, guard->describe_(guard->subject_),
                        CurrentMessage());
        }
        else
        {
            Log::Format("{0} failed: {1}", who, CurrentMessage());
        }
    }
    catch (...)
    {
    }
}

} // namespace engine
