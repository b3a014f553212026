#pragma once
// A material as designers write it, one JSON file per material (the "material" resource kind):
//
//     {
//       "Shader": "Lit",
//       "Color": [0.8, 0.6, 0.4, 1],
//       "Texture": "Textures/Wood",
//       "Tiling": [1, 4],
//       "Offset": [0, 0],
//       "Colors": {"_TintColor": [1, 1, 1, 0.5], "_ColorLine": [0.2, 0.3, 0.4, 1]},
//       "Floats": {"_Scroll": 0.25},
//       "RenderQueue": 3000
//     }
//
// Every member is optional. An unknown shader is an error naming the file, and the material falls back to
// "Lit"; a missing texture is an error too, and the material draws untextured.

#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct MaterialDescription {
    std::string Shader = "Lit";
    Color MainColor = Color::White();
    std::shared_ptr<engine::Texture> MainTexture;
    Vector2 Tiling{1.0f};
    Vector2 Offset{0.0f};
    std::map<std::string, Color> Colors;
    std::map<std::string, float> Floats;
    std::optional<int> RenderQueue;

    template <class V>
    void Visit(V& v) {
        v.Field("Shader", Shader);
        v.Field("Color", MainColor);
        v.Field("Texture", MainTexture);
        v.Field("Tiling", Tiling);
        v.Field("Offset", Offset);
        v.Field("Colors", Colors);
        v.Field("Floats", Floats);
        v.Field("RenderQueue", RenderQueue);
    }

    // `source` names the file in messages.
    std::shared_ptr<Material> Build(std::string name, std::string_view source) const;
};

}  // namespace engine
