#include "game/GameTypes.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    game::RegisterGameTypes();
    return RUN_ALL_TESTS();
}
