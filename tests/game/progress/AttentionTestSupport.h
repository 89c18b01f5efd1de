#pragma once
// A progress store with a small hero catalogue, and the attention counter over it.
#include "game/progress/AttentionStateService.h"

#include "ProgressTestSupport.h"

#include "engine/scene/AssetStore.h"

#include <gtest/gtest.h>

namespace game::test
{

// "knight": three steps of 10, 20 and 30 tokens (thresholds 10, 30, 60). "idle": a table whose second
// step adds no tokens, so from level 1 on there is no next step.
class AttentionFixture : public testing::Test
{
  protected:
    AttentionFixture()
    {
        device_.WriteAsset("data/Knight.json", R"({"type":"CharacterData","Id":"knight","Levels":[
            {"TokensCount":10},{"TokensCount":20},{"TokensCount":30}]})");
        device_.WriteAsset(
            "data/Idle.json",
            R"({"type":"CharacterData","Id":"idle","Levels":[{"TokensCount":5},{"TokensCount":0}]})");
        device_.WriteAsset(
            "data/CharacterList.json",
            R"({"type":"CharacterListData","Characters":[{"asset":"Knight"},{"asset":"Idle"}]})");
        world_ = device_.NewWorld();
        store_ = &CreateStore(*world_);
    }

    AttentionStateService& MakeService()
    {
        auto& service = world_->CreateObject("Attention").AddComponent<AttentionStateService>();
        service.gameStateService = engine::Ref<GameStateService>(*store_);
        std::string error;
        service.characters = world_->Assets().DataOf<CharacterListData>("CharacterList", &error);
        EXPECT_TRUE(service.characters) << error;
        return service;
    }

    CharacterGameStateService& Hero(std::size_t index) { return *store_->CharacterGameStates()[index]; }

    TestDevice device_;
    std::unique_ptr<engine::World> world_;
    GameStateService* store_ = nullptr;
};

} // namespace game::test
