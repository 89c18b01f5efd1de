#pragma once
// Writes to UI parts a component holds by weak reference: a part that is gone (its screen closed, a
// template without it) takes nothing, so the many screens that fill labels, pictures and panels
// need no null check at each line.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <optional>
#include <string>
#include <utility>

namespace engine
{

inline void SetLabelText(const Ref<TextLabel>& label, std::string text)
{
    if (TextLabel* l = label.Get())
    {
        l->text = std::move(text);
    }
}

inline void SetObjectActive(const Ref<SceneObject>& object, bool active)
{
    if (SceneObject* o = object.Get())
    {
        o->SetActive(active);
    }
}

// No picture hides the image rather than drawing an empty rectangle where the picture should be.
inline void ShowPicture(const Ref<Image>& image, const std::optional<std::string>& picture)
{
    if (Image* i = image.Get())
    {
        i->picture = picture.value_or(std::string());
        i->SetEnabled(picture.has_value());
    }
}

} // namespace engine
