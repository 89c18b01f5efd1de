#pragma once
// A scene load asked for with World::LoadSceneAsync: it is performed at the end
// of the frame it was asked in, and reads done from then on.
#include "engine/scene/LoadResult.h"

#include <string>

namespace engine
{

class SceneLoadOperation
{
public:
    bool IsDone() const { return done_; }
    const LoadResult& Result() const { return result_; }

private:
    friend class World;
    std::string name_;
    int buildIndex_ = -1;
    bool done_ = false;
    LoadResult result_;
};

} // namespace engine
