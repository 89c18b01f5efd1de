/*
 * Ties registry names to the key, badge and chest components and to the members that can be set
 * from outside. Each chained Field call belongs to the component named at the head of its chain.
 * The quoted names are independent of the C++ identifiers, so a renamed member can keep its string
 * and data using that name still matches.
 */
#include "game/match/KeyTypes.h"

#include "game/combat/MortalCharacter.h"
#include "game/match/GameKey.h"
#include "game/match/KeyCountLabel.h"
#include "game/match/KeyGainerRange.h"
#include "game/match/LockedItem.h"
#include "game/match/StarBadge.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/StarBadgesCounter.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterKeyTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<GameKey>("GameKey")
        .Field("KeysCount", &GameKey::KeysCount)
        .Field("particles", &GameKey::particles);
    registry.Component<KeyGainerRange>("KeyGainerRange");
    registry.Component<StarBadge>("StarBadge").Field("particles", &StarBadge::particles);
    // The number of keys asked is not a field, because OnStart draws it from the two bounds
    // registered here.
    registry.Component<LockedItem>("LockedItem")
        .Field("minKeysCount", &LockedItem::minKeysCount)
        .Field("maxKeysCount", &LockedItem::maxKeysCount)
        .Field("countLabel", &LockedItem::countLabel)
        .Field("openProgress", &LockedItem::openProgress)
        .Field("timeMultiplier", &LockedItem::timeMultiplier)
        .Field("itemToOpen", &LockedItem::itemToOpen);
    registry.Component<StarBadgesCounter>("StarBadgesCounter")
        .Field("gameMechanic", &StarBadgesCounter::gameMechanic)
        .Field("badges", &StarBadgesCounter::badges);
    registry.Component<KeyCountLabel>("KeyCountLabel")
        .Field("_starBadgeGameMechanic", &KeyCountLabel::_starBadgeGameMechanic)
        .Field("textLabel", &KeyCountLabel::textLabel);
}

} // namespace game
