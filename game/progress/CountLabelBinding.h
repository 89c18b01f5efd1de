#pragma once
// Shared by the lobby's counters: a text label that shows an integer value (CompactNumber: exact up to
// seven digits, then 12.3M or 2.1B), now and on every change, for as long as the returned subscription
// lives.
#include "engine/core/ObservableValue.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine
{
class TextLabel;
}

namespace game
{

[[nodiscard]] engine::Subscription BindCountLabel(const engine::ReadOnlyValue<std::int32_t>& value,
                                                  engine::Ref<engine::TextLabel> label);

} // namespace game
