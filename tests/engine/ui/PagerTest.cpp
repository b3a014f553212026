/*
 * Drives a three-page pager with simulated presses, moves and releases, and checks which page it
 * ends on, where the pages sit and which changes it reports. The fixture builds the pager and
 * subscribes to OnPageChanged, so Changes holds the page numbers in the order they were announced.
 * Swipe spreads a drag over frames and then runs 30 more, so tests look at the settled state.
 * Distance and frame count together set the speed of a gesture, and the tests vary both.
 */
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPager.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <vector>

namespace {

using engine::UiPager;
using engine::UiRect;
using engine::Vector2;

class PagerTest : public ui_test::UiTest {
protected:
    PagerTest() {
        // A 1000 x 600 pager in the middle of the screen (its left edge at x = 40), three pages.
        UiRect& rect = MakeElement("Shop", MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 600});
        rect.GetObject().AddComponent<engine::UiImage>();
        Pager = &rect.GetObject().AddComponent<UiPager>();
        Content = &MakeElement("Pages", rect, {0, 0}, {1, 1}, {0, 0});
        for (int i = 0; i < 3; ++i) Pages.push_back(&MakeElement("Page", *Content, {0, 0}, {1, 1}, {0, 0}));
        // Subscribed before the first Step, so a change announced while the pager sets itself up
        // would show in Changes as well.
        Connection = Pager->OnPageChanged.Connect([this](int page) { Changes.push_back(page); });
        Step();
    }

    // Drags horizontally from x0 to x1 at mid-height in `frames` moves, then releases and lets it settle.
    void Swipe(float x0, float x1, int frames) {
        Press({x0, 960});
        Step();
        for (int i = 1; i <= frames; ++i) {
            // The last move, at i == frames, lands exactly on x1, so the release adds no jump of
            // its own.
            MoveTo({x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(frames), 960});
            Step();
        }
        Release({x1, 960});
        Step(30);
    }

    float PageLeft(int page) {
        Vector2 corners[4];
        Pages[static_cast<size_t>(page)]->ScreenCorners(corners);
        return corners[0].x;
    }

    UiPager* Pager = nullptr;
    UiRect* Content = nullptr;
    std::vector<UiRect*> Pages;
    std::vector<int> Changes;
    // Declared after Changes, so it is destroyed before the vector its callback writes to.
    engine::Connection Connection;
};

TEST_F(PagerTest, PagesSitSideBySideOneViewportWide) {
    EXPECT_EQ(Pager->PageCount(), 3);
    EXPECT_FLOAT_EQ(Pager->PageWidth(), 1000.0f);
    EXPECT_NEAR(PageLeft(0), 40.0f, 1e-3f);
    // Two pages of 1000 to the right of the pager's left edge: 40 + 2 * 1000.
    EXPECT_NEAR(PageLeft(2), 2040.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Pages[1]->Height(), 600.0f);
}

TEST_F(PagerTest, ASwipeTurnsOnePageAndSettlesOnIt) {
    Swipe(800, 400, 8);
    EXPECT_EQ(Pager->CurrentPage(), 1);
    EXPECT_EQ(Changes, std::vector<int>{1});
    EXPECT_NEAR(Pager->Scroll(), 1000.0f, 0.01f);
    EXPECT_NEAR(PageLeft(1), 40.0f, 0.05f);

    Swipe(300, 800, 8);
    EXPECT_EQ(Pager->CurrentPage(), 0);
    EXPECT_EQ(Changes, (std::vector<int>{1, 0}));
}

TEST_F(PagerTest, ASlowShortDragSpringsBack) {
    Press({600, 960});
    Step();
    for (int i = 1; i <= 10; ++i) {
        MoveTo({600.0f - 10.0f * static_cast<float>(i), 960});  // 100 units over 10 frames: slow
        Step();
    }
    Step(10);  // held still, so the release carries no speed
    Release({500, 960});
    Step(30);
    EXPECT_EQ(Pager->CurrentPage(), 0);
    EXPECT_TRUE(Changes.empty());
    EXPECT_NEAR(Pager->Scroll(), 0.0f, 0.01f);
}

TEST_F(PagerTest, AFastFlickTurnsThePageEvenIfShort) {
    // The same 100 units as the slow drag, but at 50 per frame instead of 10 and with no pause
    // before the release.
    Swipe(600, 500, 2);
    EXPECT_EQ(Pager->CurrentPage(), 1);
}

TEST_F(PagerTest, NoPageBeyondTheEnds) {
    Swipe(300, 900, 6);
    EXPECT_EQ(Pager->CurrentPage(), 0);
    EXPECT_TRUE(Changes.empty());
    EXPECT_NEAR(Pager->Scroll(), 0.0f, 0.01f);

    // Page 7 is clamped to the last one, 2. With false the scroll is already at 2 * 1000 when read
    // on the next lines, without a frame in between.
    Pager->SetPage(7, false);
    EXPECT_EQ(Pager->CurrentPage(), 2);
    EXPECT_FLOAT_EQ(Pager->Scroll(), 2000.0f);
    Swipe(900, 300, 6);
    EXPECT_EQ(Pager->CurrentPage(), 2);
    EXPECT_EQ(Changes, std::vector<int>{2});
}

TEST_F(PagerTest, ButtonsOnPagesClickOnTapsButNotOnSwipes) {
    UiRect& buy = MakeElement("Buy", *Pages[0], {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200});
    buy.GetObject().AddComponent<engine::UiImage>();
    auto& button = buy.GetObject().AddComponent<engine::UiButton>();
    int clicks = 0;
    engine::Connection c = button.OnClick.Connect([&] { ++clicks; });
    Step();
    // The button is centred on the screen and spans x 390..690, so both this tap and the start of
    // the swipe below, at 600, land on it.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Swipe(600, 300, 6);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Pager->CurrentPage(), 1);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(PagerTest, RemovingPagesKeepsTheCurrentPageInRange) {
    Pager->SetPage(2, false);
    // The page stays in the hierarchy but no longer counts. The pager notices in the next frame,
    // falls back to page 1 and announces it like any other change.
    Pages[2]->GetObject().SetActive(false);
    Step();
    EXPECT_EQ(Pager->PageCount(), 2);
    EXPECT_EQ(Pager->CurrentPage(), 1);
    EXPECT_EQ(Changes, (std::vector<int>{2, 1}));
}

}  // namespace
