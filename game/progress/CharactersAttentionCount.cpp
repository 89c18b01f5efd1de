/*
 * Connects the attention count to a label and a badge. At start it settles on one service, the one
 * set in the scene or else the first found in the world, and subscribes to its count. Each value
 * then goes through Show, which updates whichever of the two targets is present.
 */
#include "game/progress/CharactersAttentionCount.h"

#include "game/progress/AttentionStateService.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <string>

namespace game
{

void CharactersAttentionCount::OnStart()
{
    if (!attentionStateService)
    {
        if (AttentionStateService* found = GetWorld().FindFirst<AttentionStateService>())
        {
            attentionStateService = engine::Ref<AttentionStateService>(*found);
        }
    }
    AttentionStateService* service = attentionStateService.Get();
    // Without a service nothing is subscribed, so label and badge stay as the scene set them.
    if (!service)
    {
        engine::Log::Format("{0}: CharactersAttentionCount finds no AttentionStateService", Object().Path());
        return;
    }
    // The subscription hands over the current count at once, so the label is right from the first frame.
    Own(service->CountOfAttentionItemsForCharacters().Subscribe([this](const std::int32_t& count)
                                                                { Show(count); }));
}

void CharactersAttentionCount::Show(int count)
{
    if (engine::TextLabel* label = textLabel.Get())
    {
        label->text = std::to_string(count);
    }
    if (engine::SceneObject* mark = attentionMark.Get())
    {
        mark->SetActive(count > 0);
    }
}

} // namespace game
