/*
 * Makes the UI's component types, the phrases and the fonts known to the content layer through a
 * single function that keeps no state of its own.
 */
#include "engine/ui/UiComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Phrases.h"
#include "engine/content/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/PhraseText.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSpritePool.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiPager.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/WorldText.h"

namespace engine {

void RegisterUiComponents() {
    // These strings are looked up at run time: UiSystem::ClickPoint, for one, compares a script's
    // name with them. Renaming a class leaves its string valid, while changing a string breaks
    // whatever refers to it. A new component needs its own line here.
    ComponentRegistry::Register<UiRect>("UiRect");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<UiGroup>("UiGroup");
    ComponentRegistry::Register<UiMask>("UiMask");
    ComponentRegistry::Register<UiImage>("UiImage");
    ComponentRegistry::Register<UiSpritePool>("UiSpritePool");
    ComponentRegistry::Register<UiRawImage>("UiRawImage");
    ComponentRegistry::Register<UiText>("UiText");
    ComponentRegistry::Register<UiButton>("UiButton");
    ComponentRegistry::Register<RowLayout>("RowLayout");
    ComponentRegistry::Register<ColumnLayout>("ColumnLayout");
    ComponentRegistry::Register<GridLayout>("GridLayout");
    ComponentRegistry::Register<UiPager>("UiPager");
    ComponentRegistry::Register<SafeArea>("SafeArea");
    ComponentRegistry::Register<UiModelView>("UiModelView");
    ComponentRegistry::Register<WorldText>("WorldText");
    ComponentRegistry::Register<PhraseText>("PhraseText");
    Phrases::RegisterResourceKind();

    // Registers the font type only when nothing has done so yet, so an earlier registration keeps
    // its loader. The component and phrase registrations above have no such test here.
    if (!Resources::IsRegistered<Font>()) {
        Resources::RegisterType<Font>(
            "font", [](const ResourceFile& file) { return Font::Load(file.File); }, {".ttf", ".otf"});
    }
}

}  // namespace engine
