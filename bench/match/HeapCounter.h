#pragma once
// Heap use of the whole process as the match benchmark sees it: this binary replaces the global
// operator new and delete with ones that count the bytes malloc hands out (its usable size, so a
// free subtracts exactly what its allocation added). Peak is the most ever held at once since the
// last ResetPeak; both include what the benchmark library itself holds, a few kilobytes.
#include <cstddef>

namespace matchbench
{

struct HeapCounter
{
    static std::size_t Live();
    static std::size_t Peak();
    // Starts a new peak from what is held now.
    static void ResetPeak();
};

} // namespace matchbench
