// Scripted clicks: finding what a test or demo script names on screen.

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Matches the object's own name or the registered type name of a live component on it, so
// "UiButton" finds an object by what it carries.
bool Carries(const Object& object, std::string_view name) {
    if (object.Name() == name) return true;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component* component = object.ComponentAt(i);
        if (!component || component->IsDestroyed()) continue;
        const ComponentType* type = ComponentRegistry::Of(*component);
        if (type && type->Name == name) return true;
    }
    return false;
}

// Depth first through active objects; only elements under a canvas count.
UiRect* FindElement(Transform& transform, std::string_view name, bool underCanvas) {
    Object& object = transform.GetObject();
    // An inactive object hides its whole subtree from the search.
    if (!object.ActiveInHierarchy()) return nullptr;
    underCanvas = underCanvas || object.GetComponent<Canvas>() != nullptr;
    if (underCanvas) {
        UiRect* rect = object.GetComponent<UiRect>();
        if (!rect) return nullptr;  // outside the UI, and so is everything below it
        // Tested before the children, so a parent wins over a descendant that also matches.
        if (Carries(object, name)) return rect;
    }
    for (Transform* child : transform.Children())
        if (UiRect* found = FindElement(*child, name, underCanvas)) return found;
    return nullptr;
}

// The mean of the corners is the centre of a rotated rect too: (0,0), (0,10), (20,10) and (20,0)
// give (10,5).
Vector2 CentreOf(const UiRect& rect) {
    Vector2 corners[4];
    rect.ScreenCorners(corners);
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

}  // namespace

std::optional<Vector2> UiSystem::ClickPoint(std::string_view name) const {
    UiRect* element = nullptr;
    m_World.Scenes().ForEachLoaded([&](Scene& scene) {
        for (Transform* root : scene.Roots) {
            // Leaves only the callback for this scene; later scenes are still visited but return
            // here at once, so the first match stands.
            if (element) return;
            if (!root->GetObject().IsDestroyed()) element = FindElement(*root, name, false);
        }
    });
    if (!element) return std::nullopt;
    // Naming a container clicks the button found through it; without one, the click lands on the
    // element's own centre.
    if (const UiButton* button = element->GetObject().GetComponentInChildren<UiButton>())
        if (const UiRect* target = button->GetObject().GetComponent<UiRect>()) return CentreOf(*target);
    return CentreOf(*element);
}

}  // namespace engine
