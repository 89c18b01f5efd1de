#pragma once
// A permanent improvement the hero keeps for the rest of its life in a match. Designers make
// templates of the kinds derived from this one, each with its values, name, icon, minimum level
// and the abilities it needs first. Granting attaches a copy to the hero, hands the copy the hero
// part it works on (through the interface the kind implements) and calls InitAbility once; the
// copy then does nothing more until the hero is gone.
#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

class Ability : public engine::Component
{
  public:
    // Fields, set on the template.
    std::string name;                                       // shown on the offer panel and in the log
    std::string sprite;                                     // icon: a picture of the UI catalogue
    std::vector<engine::TemplateRef<Ability>> requirements; // all granted before this one is offered
    int32_t minimumLevel = 0;                               // lowest hero level that is offered this

    // Only kinds are placed; the base has nothing to apply.
    ~Ability() override = 0;

    // Applies the ability, once, after its hero part has been handed over.
    virtual void InitAbility() {}
};

} // namespace game
