#pragma once
// Turns a parsed controller document into an AnimatorController, checking
// every cross reference (states, clips, parameters and their kinds, behaviour
// types) so that a controller that loads can never fail at run time. Like the
// scene reader it notes every fault with its JSON path and goes on, so one
// load shows all of them.
#include "engine/animation/AnimatorController.h"
#include "engine/serial/ReadContext.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace engine
{

class AssetStore;

class AnimatorControllerReader
{
  public:
    // The controller, or nullptr when `read` noted any fault. `assets` serves
    // behaviour fields that name templates or data assets.
    static std::shared_ptr<AnimatorController> Read(const nlohmann::json& json, ReadContext& read,
                                                    AssetStore& assets);
};

} // namespace engine
