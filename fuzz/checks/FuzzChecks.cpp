/*
 * Prepares the process for the fuzz checks and lists them in one table, so they can be run by
 * name.
 */
#include "FuzzChecks.h"

#include "game/GameTypes.h"

#include "engine/SimulationTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"

#include <cstdlib>

namespace fuzz
{

void Prepare()
{
    // A local static's initialiser runs once, even with several threads, so later calls register
    // nothing again.
    static const bool prepared = []
    {
        const char* log = std::getenv("STARBADGE_FUZZ_LOG");
        // Null is tested first, because a string_view cannot be built from it.
        engine::Log::SetEchoToStderr(log != nullptr && std::string_view(log) == "1");
        engine::RegisterPhysicsTypes();
        engine::RegisterSimulationTypes();
        engine::RegisterUiTypes();
        game::RegisterGameTypes();
        return true;
    }();
    (void)prepared;
}

std::span<const FuzzTarget> FuzzTargets()
{
    // Static because the returned span points into this array.
    static const FuzzTarget targets[] = {
        {"progress", CheckProgressDocument},
        {"preferences", CheckPreferencesFile},
        {"configuration", CheckConfiguration},
        {"scene", CheckSceneFile},
        {"template", CheckTemplateFile},
        {"data_asset", CheckDataAsset},
        {"animator", CheckAnimatorController},
        {"rich_text", CheckRichText},
        {"composite_format", CheckCompositeFormat},
        {"font", CheckFontFile},
    };
    return targets;
}

} // namespace fuzz
