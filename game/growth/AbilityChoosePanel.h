#pragma once
// The match screen's level-up offer: two abilities, each with its icon, name and button.
//
// An offer fades the panel in over a second, ignores clicks for that second, then waits for one
// of the two buttons; the click fades the panel out again and is the answer. Only the offer on
// screen is ever answered: a Show that comes while another offer is up waits until that one is
// over, so a click always takes the ability shown at the clicked place. An offer whose hero died
// is withdrawn (its token) and answers nothing. The panel catches the pointer only while an offer
// is up; faded out it lets every touch through to the joystick under it.
//
// Without a pointer: once the offer takes clicks, Left/Right, 1/2 or a controller's stick pushed
// sideways pick a card (the other one dims), and Enter, Space or a controller's A press the picked
// one, the first until another is picked (it is the screen's default button while the offer is up).
#include "game/growth/Ability.h"

#include "engine/core/Cancellation.h"
#include "engine/core/Subscription.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "engine/tween/TweenHandle.h"

#include <memory>

namespace engine
{
class Button;
class CanvasGroup;
class Image;
class TextLabel;
} // namespace engine

namespace game
{

class AbilityChoosePanel final : public engine::Component
{
  public:
    static constexpr float FadeSeconds = 1.0f;
    static constexpr double DeadSeconds = 1.0;
    // How dark the card the keys did not pick is drawn.
    static constexpr float DimmedShade = 0.6f;

    // Fields, set in the scene.
    engine::Ref<engine::Image> ability1Icon;
    engine::Ref<engine::Image> ability2Icon;
    engine::Ref<engine::TextLabel> ability1Name;
    engine::Ref<engine::TextLabel> ability2Name;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> abiltity1Button;
    engine::Ref<engine::Button> abiltity2Button;

    void OnStart() override;
    void OnUpdate() override;

    // Offers the two and gives back the one picked. Empty when the offer was withdrawn through
    // `withdraw` or the panel went away before an answer.
    engine::Task<engine::TemplateRef<Ability>> Show(engine::TemplateRef<Ability> ability1,
                                                    engine::TemplateRef<Ability> ability2,
                                                    engine::CancellationToken withdraw = {});

    // An offer is up (fading in or waiting for its click).
    bool IsOffering() const { return offer_ != nullptr; }
    // The buttons of the offer on screen answer clicks now.
    bool TakesClicks() const { return offer_ && offer_->live; }
    // The card Enter would take now (1 or 2); 0 when no offer takes clicks.
    int PickedCard() const { return TakesClicks() ? picked_ : 0; }

  private:
    // One offer's pair and answer. Each Show keeps its own, so an answer is never read from a
    // later offer that took the panel meanwhile.
    struct Offer
    {
        engine::TemplateRef<Ability> first;
        engine::TemplateRef<Ability> second;
        engine::TemplateRef<Ability> picked;
        bool answered = false;
        bool live = false; // past the dead second, buttons subscribed
    };

    void Present(const Offer& offer);
    void Answer(int position);
    // Takes `offer` off the panel if it is still the one on screen.
    void EndOffer(const std::shared_ptr<Offer>& offer);
    void Fade(float to);
    // Makes card `card` (1 or 2; 0: none, no offer) the one Enter presses; `shown` dims the other.
    void Pick(int card, bool shown);

    std::shared_ptr<Offer> offer_; // the offer on screen
    engine::Subscription click1_;
    engine::Subscription click2_;
    engine::TweenHandle fade_;
    int picked_ = 1;
    // Last frame's keys and stick, to act on a press rather than on a hold.
    int heldSide_ = 0;
};

} // namespace game
