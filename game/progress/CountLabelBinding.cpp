/*
 * Ties a label's text to an observable integer: the subscription's handler holds the label
 * reference, formats the value and writes it.
 */
#include "game/progress/CountLabelBinding.h"

#include "game/progress/CompactNumber.h"

#include "engine/ui/TextLabel.h"

#include <string>

namespace game
{

engine::Subscription BindCountLabel(const engine::ReadOnlyValue<std::int32_t>& value,
                                    engine::Ref<engine::TextLabel> label)
{
    return value.Subscribe(
        [label = std::move(label)](const std::int32_t& count)
        {
            // Resolved on every call, so a value arriving while the reference yields no label is
            // skipped.
            if (engine::TextLabel* text = label.Get())
            {
                text->text = CompactNumber(count);
            }
        });
}

} // namespace game
