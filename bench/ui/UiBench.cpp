// A shop-like screen of 200 widgets, re-laid and drawn every frame.
//
// Each benchmark reports "allocs/frame": heap allocations counted by engine_diagnostics (linked in, it replaces
// this binary's operator new), divided by the frames measured. Steady frames should show 0.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

UiRect& Element(World& world, Component& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                Vector2 sizeDelta) {
    Object& object = world.CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<UiRect>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(sizeDelta);
    return rect;
}

// 200 elements: a grid of 40 cards (frame, icon, price label with a sprite, button), a row of tabs, and a radial
// energy bar with a caption and dots, under one faded group.
struct Screen200 {
    explicit Screen200(World& world) {
        auto texture = std::make_shared<Texture>(64, 64);
        auto sprite = std::make_shared<Sprite>(texture);
        sprite->SetBorder({8, 8, 8, 8});
        Object& root = world.CreateObject("Canvas");
        auto& canvas = root.AddComponent<Canvas>();
        Panel = &Element(world, canvas, "Panel", {0, 0}, {1, 1}, {0, 0});
        Panel->GetObject().AddComponent<UiGroup>().SetAlpha(0.95f);

        UiRect& grid = Element(world, *Panel, "Grid", {0, 0.2f}, {1, 0.85f}, {-40, 0});
        auto& layout = grid.GetObject().AddComponent<GridLayout>();
        layout.SetCellSize({240, 280});
        layout.SetSpacing({16, 16});
        layout.SetChildAlignment(UiAlignment::Top);
        for (int i = 0; i < 40; ++i) {
            UiRect& card = Element(world, grid, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {240, 280});
            auto& frame = card.GetObject().AddComponent<UiImage>();
            frame.SetSprite(sprite);
            frame.SetType(ImageType::Sliced);
            UiRect& icon = Element(world, card, "Icon", {0.1f, 0.35f}, {0.9f, 0.95f}, {0, 0});
            icon.GetObject().AddComponent<UiImage>().SetSprite(sprite);
            UiRect& price = Element(world, card, "Price", {0, 0}, {1, 0.3f}, {0, 0});
            auto& label = price.GetObject().AddComponent<UiText>();
            label.SetText("<sprite=0> " + std::to_string(100 * (i + 1)));
            label.SetSprites({sprite});
            label.SetAlignment(UiAlignment::Center);
            UiRect& buy = Element(world, card, "Buy", {0, 0}, {1, 0.3f}, {0, 0});
            buy.GetObject().AddComponent<UiButton>();
            buy.GetObject().AddComponent<UiImage>().SetColor({1, 1, 1, 0.0f});
        }
        // The panel, the grid and 40 cards of four elements: 162 so far.
        UiRect& tabs = Element(world, *Panel, "Tabs", {0, 0.85f}, {1, 0.95f}, {0, 0});
        auto& row = tabs.GetObject().AddComponent<RowLayout>();
        row.SetSpacing(8);
        row.SetControlChildWidth(true);
        row.SetControlChildHeight(true);
        for (int i = 0; i < 18; ++i) {
            UiRect& tab = Element(world, tabs, "Tab", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
            tab.GetObject().AddComponent<UiImage>();
        }
        UiRect& bar = Element(world, *Panel, "Energy", {0.1f, 0.05f}, {0.9f, 0.12f}, {0, 0});
        Fill = &bar.GetObject().AddComponent<UiImage>();
        Fill->SetType(ImageType::Filled);
        Fill->SetFillMethod(FillMethod::Radial360);
        UiRect& caption = Element(world, bar, "Caption", {0, 0}, {1, 1}, {0, 0});
        caption.GetObject().AddComponent<UiText>().SetText("<size=80%>Energy</size> <s>full</s>");
        // The tab row and its 18 tabs (181), the bar, its caption and 17 dots: 200 elements.
        for (int i = 0; i < 17; ++i) {
            UiRect& dot = Element(world, bar, "Dot", {0, 0}, {0, 0}, {12, 12});
            dot.SetAnchoredPosition({20.0f + 30.0f * static_cast<float>(i), 60.0f});
            dot.GetObject().AddComponent<UiImage>();
        }
    }

    // Moves the panel and changes the bar, so every rect and the fill change each frame.
    void Animate(int frame) {
        const float t = static_cast<float>(frame % 60) / 60.0f;
        Panel->SetAnchors({0.02f * t, 0.0f}, {1.0f - 0.02f * t, 1.0f});
        Fill->SetFillAmount(t);
    }

    UiRect* Panel = nullptr;
    UiImage* Fill = nullptr;
};

// The UI system's share of a frame: layout, hit test, pointer delivery, layout again and the draw list.
void BM_UiFrame200Widgets(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    World world;
    UiSystem ui(world);
    Screen200 screen(world);
    int frame = 0;
    for (int i = 0; i < 120; ++i) {
        screen.Animate(frame++);
        world.Frame(1.0f / 60.0f);
    }
    const diagnostics::AllocationScope allocations;
    for (auto _ : state) {
        screen.Animate(frame++);
        world.Frame(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(ui.DrawList().QuadCount());
    state.counters["commands"] = static_cast<double>(ui.DrawList().Commands().size());
}

// One layout and draw-list build alone.
void BM_UiLayoutAndDrawList200Widgets(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    World world;
    UiSystem ui(world);
    Screen200 screen(world);
    int frame = 0;
    for (int i = 0; i < 120; ++i) {
        screen.Animate(frame++);
        ui.BuildDrawList();
    }
    const diagnostics::AllocationScope allocations;
    for (auto _ : state) {
        screen.Animate(frame++);
        benchmark::DoNotOptimize(ui.BuildDrawList().Vertices().data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// A label laid out afresh every time (its rect changes), rich text and best fit included.
void BM_UiTextRelayout(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    World world;
    UiSystem ui(world);
    Object& root = world.CreateObject("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    UiRect& rect = Element(world, canvas, "Label", {0.1f, 0.4f}, {0.9f, 0.6f}, {0, 0});
    auto& label = rect.GetObject().AddComponent<UiText>();
    label.SetText("Level <size=120%>12</size> complete: <s>100</s> <color=#FFCC00>250</color> coins");
    label.SetBestFit(true);
    label.SetBestFitSizes(30, 60);
    int frame = 0;
    for (int i = 0; i < 40; ++i) {
        rect.SetSizeDelta({-static_cast<float>(i % 20) * 10.0f, 0});
        ui.BuildDrawList();
    }
    for (auto _ : state) {
        rect.SetSizeDelta({-static_cast<float>(frame++ % 20) * 10.0f, 0});
        benchmark::DoNotOptimize(ui.BuildDrawList().Vertices().data());
    }
}

BENCHMARK(BM_UiFrame200Widgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiLayoutAndDrawList200Widgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiTextRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
