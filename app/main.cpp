#include "engine/core/Log.h"

int main()
{
    engine::Log::Write("starbadge: start-up");
    return 0;
}
