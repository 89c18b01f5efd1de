/*
 * Runs one two-card offer at a time as a coroutine. Show waits for the panel to be free, puts its
 * Offer in offer_, fades the panel in, sits out the dead time and then waits for an answer. Clicks
 * reach Answer, which stores the choice in that Offer and takes it down through EndOffer; Show
 * finds the stored choice when it resumes. OnUpdate only moves the default button between the
 * cards, so keys choose through the same click path.
 */
#include "game/growth/AbilityChoosePanel.h"

#include "engine/input/UiInput.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <utility>

namespace game
{

void AbilityChoosePanel::OnStart()
{
    // Faded out with no offer the panel must not sit over the joystick.
    if (engine::CanvasGroup* group = canvasGroup.Get(); group && !offer_)
    {
        group->blocksRaycasts = false;
    }
}

void AbilityChoosePanel::OnUpdate()
{
    const engine::UiInput* input = GetWorld().GetSystem<engine::UiInput>();
    if (!input || !TakesClicks())
    {
        return;
    }
    const engine::Keyboard& keys = input->Keys();
    const float stick = input->ControllerStick().x;
    int side = 0;
    // Left is tested first, so it wins when both sides are held; a stick at exactly 0.5 either way
    // counts as centred.
    if (keys.IsDown(engine::Key::Left) || keys.IsDown(engine::Key::Digit1) || stick < -0.5f)
    {
        side = 1;
    }
    else if (keys.IsDown(engine::Key::Right) || keys.IsDown(engine::Key::Digit2) || stick > 0.5f)
    {
        side = 2;
    }
    // Acts on a change of side: holding Right gives 2 on each frame but picks once, and going
    // straight from Left to Right picks again without a release.
    if (side != 0 && side != heldSide_)
    {
        Pick(side, true);
    }
    heldSide_ = side;
}

void AbilityChoosePanel::Pick(int card, bool shown)
{
    // Card 0, as EndOffer passes it, clears both default buttons and brings both back to full
    // brightness, while picked_ falls back to 1.
    picked_ = card == 0 ? 1 : card;
    engine::Button* buttons[2] = {abiltity1Button.Get(), abiltity2Button.Get()};
    for (int i = 0; i < 2; ++i)
    {
        engine::Button* button = buttons[i];
        if (!button)
        {
            continue;
        }
        const bool isPicked = card == i + 1;
        button->defaultButton = isPicked;
        if (engine::Image* image = button->Object().GetComponent<engine::Image>())
        {
            const float shade = shown && !isPicked ? DimmedShade : 1.0f;
            image->color = glm::vec4(shade, shade, shade, image->color.a);
        }
    }
}

engine::Task<engine::TemplateRef<Ability>> AbilityChoosePanel::Show(engine::TemplateRef<Ability> ability1,
                                                                    engine::TemplateRef<Ability> ability2,
                                                                    engine::CancellationToken withdraw)
{
    // Every wait below may outlast the panel: after each one only `self` says whether `this` is there.
    const engine::Ref<AbilityChoosePanel> self(*this);
    engine::RoutineScheduler& routines = GetWorld().Routines();
    try
    {
        // A loop, since several waiting Shows may find the panel free together: the first to
        // resume sets offer_ and the others must wait again.
        while (offer_)
        {
            auto turn = engine::WaitUntil(
                routines,
                [self]
                {
                    const AbilityChoosePanel* panel = self.Get();
                    return !panel || !panel->offer_;
                },
                withdraw);
            co_await turn;
            if (!self)
            {
                co_return engine::TemplateRef<Ability>();
            }
        }
    }
    catch (const engine::OperationCancelled&)
    {
        co_return engine::TemplateRef<Ability>();
    }

    auto offer = std::make_shared<Offer>();
    offer->first = std::move(ability1);
    offer->second = std::move(ability2);
    offer_ = offer;
    Present(*offer);

    bool withdrawn = false;
    try
    {
        auto deadTime = engine::Delay(routines, DeadSeconds, withdraw);
        co_await deadTime;
    }
    catch (const engine::OperationCancelled&)
    {
        withdrawn = true;
    }
    if (!self)
    {
        co_return engine::TemplateRef<Ability>();
    }
    if (!withdrawn)
    {
        offer->live = true;
        // The first card is what Enter takes until the keys pick another; nothing dims until then.
        heldSide_ = 0;
        Pick(1, false);
        if (engine::Button* button = abiltity1Button.Get())
        {
            click1_ = button->OnClick().Subscribe([this] { Answer(1); });
        }
        if (engine::Button* button = abiltity2Button.Get())
        {
            click2_ = button->OnClick().Subscribe([this] { Answer(2); });
        }
        try
        {
            // Tests this call's own Offer, not offer_: Answer has already emptied offer_, and
            // another Show may have filled it by the time this wait ends.
            auto answered = engine::WaitUntil(
                routines, [offer, self] { return offer->answered || !self; }, withdraw);
            co_await answered;
        }
        catch (const engine::OperationCancelled&)
        {
            withdrawn = true;
        }
        if (!self)
        {
            co_return engine::TemplateRef<Ability>();
        }
    }
    // The answer outranks the withdrawal: a click stored before the token was cancelled is still
    // returned. Without one, the offer has to be taken down here, since Answer never ran for it.
    if (!offer->answered)
    {
        EndOffer(offer);
        co_return engine::TemplateRef<Ability>();
    }
    co_return offer->picked;
}

void AbilityChoosePanel::Present(const Offer& offer)
{
    const Ability* first = offer.first.Get();
    const Ability* second = offer.second.Get();
    if (engine::Image* icon = ability1Icon.Get())
    {
        icon->picture = first ? first->sprite : std::string();
    }
    if (engine::Image* icon = ability2Icon.Get())
    {
        icon->picture = second ? second->sprite : std::string();
    }
    if (engine::TextLabel* label = ability1Name.Get())
    {
        label->text = first ? first->name : std::string();
    }
    if (engine::TextLabel* label = ability2Name.Get())
    {
        label->text = second ? second->name : std::string();
    }
    if (engine::CanvasGroup* group = canvasGroup.Get())
    {
        group->blocksRaycasts = true;
    }
    Fade(1.0f);
}

void AbilityChoosePanel::Answer(int position)
{
    if (!offer_ || !offer_->live)
    {
        return;
    }
    // A copy, because EndOffer takes a reference and resets offer_; passing offer_ itself would
    // empty its own argument.
    std::shared_ptr<Offer> offer = offer_;
    offer->picked = position == 1 ? offer->first : offer->second;
    offer->answered = true;
    EndOffer(offer);
}

void AbilityChoosePanel::EndOffer(const std::shared_ptr<Offer>& offer)
{
    // Keeps a late call from taking down an offer that has since replaced this one.
    if (offer_ != offer)
    {
        return;
    }
    offer_.reset();
    Pick(0, false);
    click1_.Dispose();
    click2_.Dispose();
    if (engine::CanvasGroup* group = canvasGroup.Get())
    {
        group->blocksRaycasts = false;
    }
    Fade(0.0f);
}

void AbilityChoosePanel::Fade(float to)
{
    // Ends the earlier fade first, or two tweens would write alpha at once.
    fade_.Kill();
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group)
    {
        return;
    }
    engine::Ref<engine::CanvasGroup> target(*group);
    // Starts from the current alpha, so an offer withdrawn at 0.4 fades from 0.4 without a jump,
    // still over the full FadeSeconds.
    fade_ = engine::Tweens::Float(Object(), group->alpha, to, FadeSeconds,
                                  [target](float alpha)
                                  {
                                      if (engine::CanvasGroup* g = target.Get())
                                      {
                                          g->alpha = alpha;
                                      }
                                  });
}

} // namespace game
