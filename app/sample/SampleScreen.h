#pragma once
// Drives the sample screen: its panel slides in from the left, its bar fills over and over, and its button
// recolours the cube, stepping through CubeColors (the first click shows the first entry) and logging each
// click as "Sample button clicked: cube colour N of M".

#include "app/sample/BoxMesh.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace app {

class SampleScreen final : public engine::Component {
public:
    engine::Handle<engine::UiButton> Button;
    engine::Handle<engine::UiImage> Bar;      // a filled image; it fills from empty to full every FillSeconds
    engine::Handle<engine::UiRect> Panel;     // slides in to where the layout puts it
    engine::Handle<BoxMesh> Cube;
    std::vector<engine::Color> CubeColors;
    float FillSeconds = 2.5f;
    float SlideSeconds = 0.7f;
    float SlideDelay = 0.2f;

    template <class V>
    void Visit(V& v) {
        v.Field("Button", Button);
        v.Field("Bar", Bar);
        v.Field("Panel", Panel);
        v.Field("Cube", Cube);
        v.Field("CubeColors", CubeColors);
        v.Field("FillSeconds", FillSeconds);
        v.Field("SlideSeconds", SlideSeconds);
        v.Field("SlideDelay", SlideDelay);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnButtonClicked();

    size_t m_Clicks = 0;
    engine::Tween m_Recolour;
    engine::Tween m_Punch;
};

}  // namespace app
