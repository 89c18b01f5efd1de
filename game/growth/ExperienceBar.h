#pragma once
// The match screen's experience bar: the progress through the current level as a bar, the text
// "experience in level/level width" and the level number. It follows one hero at a time and is handed
// the next one with ReSubscribe (a respawned hero takes it over; the old one's updates no longer reach
// it). Between a hero's death and the next hero it keeps showing the last values.
//
// Every value a subscription is given at once on subscribing, so the bar is right from the moment it
// is connected. Its subscriptions end with the bar.
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Slider;
class TextLabel;
} // namespace engine

namespace game
{

class CharacterExperience;

class ExperienceBar final : public engine::Component
{
  public:
    static constexpr const char* ExpTextFormat = "{0}/{1}";
    static constexpr const char* LvlTextFormat = "{0}";

    // Fields, set in the scene.
    engine::Ref<engine::Slider> slider;
    engine::Ref<CharacterExperience> characterExperience; // may be empty at first
    engine::Ref<engine::TextLabel> expTextLabel;
    engine::Ref<engine::TextLabel> lvlTextLabel;

    void OnStart() override;
    void OnDestroyed() override;

    // Connects the bar to `experience`, leaving the hero it followed before.
    void ReSubscribe(CharacterExperience& experience);

    // Rewrite the texts from the connected hero's current values.
    void UpdateExpTextLabel();
    void UpdateLvlTextLabel();

  private:
    void EndSubscriptions();

    engine::Subscription expSubscription;
    engine::Subscription lvlSubscription;
    engine::Subscription maxExpSubscription;
};

} // namespace game
