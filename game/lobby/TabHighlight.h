#pragma once
// Marks the lobby menu's tab of the page on show: that tab's picture becomes `selectedPicture`, every
// other tab of the page view takes `normalPicture`. Follows the page view from its start on, whether
// the page changed by a tap on a tab or by a swipe.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine
{
class PageView;
}

namespace game
{

class TabHighlight final : public engine::Component
{
  public:
    engine::Ref<engine::PageView> pageView;
    std::string normalPicture;
    std::string selectedPicture;

    void OnStart() override;

  private:
    void Show(int page);
};

} // namespace game
