#pragma once
// The mark on the lobby's heroes tab: the attention count in a label, and a badge object shown only
// while the count is above 0.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game
{

class AttentionStateService;

class CharactersAttentionCount final : public engine::Component
{
  public:
    engine::Ref<engine::TextLabel> textLabel;
    engine::Ref<engine::SceneObject> attentionMark;
    // Set in the scene; when left empty, the scene's AttentionStateService is used.
    engine::Ref<AttentionStateService> attentionStateService;

    void OnStart() override;

  private:
    void Show(int count);
};

} // namespace game
