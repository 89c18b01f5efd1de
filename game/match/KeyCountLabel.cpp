#include "game/match/KeyCountLabel.h"

#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace game
{

void KeyCountLabel::OnStart()
{
    // A label placed as a copy of its template cannot name the scene's match: it takes the first.
    if (!_starBadgeGameMechanic)
    {
        if (StarBadgeGameMechanic* found = GetWorld().FindFirst<StarBadgeGameMechanic>())
        {
            _starBadgeGameMechanic = engine::Ref<StarBadgeGameMechanic>(*found);
        }
    }
    StarBadgeGameMechanic* match = _starBadgeGameMechanic.Get();
    if (!match)
    {
        engine::Log::Format("KeyCountLabel on \"{0}\": no StarBadgeGameMechanic; the key count is not shown",
                            Object().Path());
        return;
    }
    // Tied to the label: a label removed before the match would otherwise be written to after it is gone.
    engine::Ref<engine::TextLabel> label = textLabel;
    Own(match->CollectedKeys.Subscribe(
        [label](int32_t count)
        {
            if (engine::TextLabel* text = label.Get())
            {
                text->text = std::to_string(count);
            }
        }));
}

} // namespace game
