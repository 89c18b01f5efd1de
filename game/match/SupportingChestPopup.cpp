/*
 * Both halves read the same SupportingRewards list from the scene's progress store: OnStart shows
 * its two ends in the slots, while Claim pays out the whole list, including entries that no slot
 * shows. Claim then stores the time, saves and closes; Close alone leaves without granting.
 */
#include "game/match/SupportingChestPopup.h"

#include "game/match/RewardInfo.h"
#include "game/progress/GameStateService.h"
#include "game/progress/LocalClock.h"
#include "game/progress/RewardService.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game
{

void SupportingChestPopup::OnStart()
{
    GameStateService* store = GetWorld().FindFirst<GameStateService>();
    if (!store)
    {
        engine::Log::Write(Object().Path() + ": SupportingChestPopup finds no progress store; it shows nothing");
        return;
    }
    const RewardModelList& rewards = store->Config().SupportingRewards;
    if (RewardInfo* first = rewardInfo1.Get())
    {
        // An empty list gives the slot a null reward, because front() on an empty vector is
        // undefined.
        first->Init(*store, rewards.empty() ? RewardModelPtr() : rewards.front());
    }
    if (RewardInfo* last = rewardInfo2.Get())
    {
        // With a single reward, front and back are the same entry, so the second slot is hidden
        // rather than showing it twice.
        if (rewards.size() < 2)
        {
            last->Object().SetActive(false);
        }
        else
        {
            last->Object().SetActive(true);
            last->Init(*store, rewards.back());
        }
    }
}

void SupportingChestPopup::Claim()
{
    if (claimed_ || IsDestroyed())
    {
        return;
    }
    claimed_ = true;
    engine::World& world = GetWorld();
    GameStateService* store = world.FindFirst<GameStateService>();
    if (!store)
    {
        engine::Log::Write(Object().Path() + ": SupportingChestPopup finds no progress store; nothing is granted");
        Close();
        return;
    }
    for (const RewardModelPtr& reward : store->Config().SupportingRewards)
    {
        RewardService::AddReward(*store, reward);
    }
    // Set before SaveProgress, so the save that follows the grants also includes the claim's
    // moment.
    store->LastSupportedRewardClaim().Set(LocalClock::Now(world));
    store->SaveProgress();
    Close();
}

void SupportingChestPopup::Close()
{
    if (IsDestroyed())
    {
        return;
    }
    Object().SetActive(false);
    GetWorld().Destroy(*this);
}

} // namespace game
