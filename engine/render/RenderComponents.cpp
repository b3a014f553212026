/*
 * Makes the render components known to the component registry, and textures, materials and sprites
 * to the resource loader. The loaders turn one resource file into one object and return null when
 * it cannot be made. Materials and described sprites go through ReadDescription, which fills a
 * plain struct from JSON, and are then built from that struct.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentReader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialDescription.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostPass.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// A sprite cut from a texture: {"Texture": "Ui/Atlas", "Rect": [x, y, w, h], "Pivot": [0.5, 0.5],
// "PixelsPerUnit": 100, "Border": [left, bottom, right, top]}; without a rect, the whole texture.
struct SpriteDescription {
    // The type is qualified because the member's own name hides the class inside this struct.
    std::shared_ptr<engine::Texture> Texture;
    // Optional, so that a missing rect can be told from one given as zeros.
    std::optional<Vector4> Rect;
    Vector2 Pivot{0.5f};
    float PixelsPerUnit = 100.0f;
    Vector4 Border{0.0f};

    template <class V>
    void Visit(V& v) {
        // The member names in the JSON; one left out keeps the default above.
        v.Field("Texture", Texture);
        v.Field("Rect", Rect);
        v.Field("Pivot", Pivot);
        v.Field("PixelsPerUnit", PixelsPerUnit);
        v.Field("Border", Border);
    }
};

// Reads a JSON resource into a description, reporting unknown members and bad values as errors that name
// the file; whatever could be read is kept.
template <class T>
bool ReadDescription(const ResourceFile& file, T& description) {
    std::optional<nlohmann::json> json = Resources::LoadJson(file);
    // Only JSON that could not be loaded counts as failure. Bad members still give true, so
    // callers must check for themselves what they cannot do without.
    if (!json) return false;
    ContentReader reader(file.FileName(), {}, ReadStrictness::Template, nullptr);
    reader.ReadValue(*json, description);
    return true;
}

std::shared_ptr<Texture> LoadTexture(const ResourceFile& file) {
    auto texture = Texture::LoadPng(file.File);
    // Named after the resource path, as materials and sprites are.
    if (texture) texture->SetName(file.Path);
    return texture;
}

std::shared_ptr<Material> LoadMaterial(const ResourceFile& file) {
    MaterialDescription description;
    if (!ReadDescription(file, description)) return nullptr;
    return description.Build(file.Path, file.FileName());
}

std::shared_ptr<Sprite> LoadSprite(const ResourceFile& file) {
    // The extension picks the form: an image becomes a sprite as it is, a .json describes a cut
    // from a texture loaded elsewhere.
    if (file.Extension != ".json") {
        // A sprite of its own image: clamped, so its edges never bleed into each other.
        auto texture = Texture::LoadPng(file.File);
        if (!texture) return nullptr;
        texture->SetName(file.Path);
        // Only this branch sets the wrap; a described sprite leaves its texture's setting alone,
        // since other sprites may use the same one.
        texture->SetWrap(TextureWrap::Clamp);
        return std::make_shared<Sprite>(texture, file.Path);
    }
    SpriteDescription description;
    if (!ReadDescription(file, description)) return nullptr;
    // Needed because a description without a texture still reads as a success, and the size is
    // taken from it below.
    if (!description.Texture) {
        Log::Error("{}: Texture: a sprite needs a texture", file.FileName());
        return nullptr;
    }
    const auto& texture = description.Texture;
    // x, y, width and height: a 256 by 128 texture without a rect gives (0, 0, 256, 128).
    const Vector4 whole(0, 0, texture->Width(), texture->Height());
    auto sprite = std::make_shared<Sprite>(texture, description.Rect.value_or(whole), description.Pivot,
                                           description.PixelsPerUnit, file.Path);
    sprite->SetBorder(description.Border);
    return sprite;
}

}  // namespace

// The quoted names are given apart from the C++ types, so renaming a class does not change the
// name it is registered under.
void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<PrimitiveMesh>("PrimitiveMesh");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<QuadRenderer>("QuadRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<PostPass>("PostPass");

    Resources::RegisterType<Texture>("texture", LoadTexture, {".png", ".jpg"});
    // Materials and sprites both accept .json, so the extension alone does not tell what a file
    // holds; the type asked for has to.
    Resources::RegisterType<Material>("material", LoadMaterial, {".json"});
    Resources::RegisterType<Sprite>("sprite", LoadSprite, {".png", ".json"});
}

}  // namespace engine
