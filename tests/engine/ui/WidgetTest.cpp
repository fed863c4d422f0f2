// Hit testing, buttons against drags, filled images, the recycling grid and scroll positions.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridAdapter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Builds widgets on a canvas inside a Harness, then works them with taps, drags, typed text or
// direct calls and checks counters, scroll positions and pixels. Scrolling tests share one list:
// ScrollRect moves the content under a fixed view, and GridAdapter keeps cells only for the rows
// in view. On the 1080x1920 screen one canvas unit is one pixel, and a box at {0, 0} is centred on
// (540, 960). Objects are made within Harness::Build; the checks follow once input and frames have
// run.
Object* MakeCanvas(int order = 0) {
    Object::Create("EventSystem")->AddComponent<EventSystem>();
    Object* c = Object::CreateUI("Canvas" + std::to_string(order));
    c->AddComponent<Canvas>()->sortingOrder = order;
    c->AddComponent<CanvasScaler>();
    return c;
}
// The Image is what makes the box a target for hits; without one, a pointer would pass through it.
Object* Box(const char* name, Object* parent, Vec2 pos, Vec2 size) {
    Object* o = Object::CreateUI(name, parent);
    o->rect->anchoredPosition = pos;
    o->rect->sizeDelta = size;
    o->AddComponent<Image>();
    return o;
}

// BuildList fills in the pointers, which the scene's objects own. The grid's update callback keeps
// a reference to the struct, so it must stay in place while frames run.
struct ScrollList {
    ScrollRect* scroll;
    GridAdapter* grid;
    int updates = 0;
};

// A vertical list 1000 wide and 1000 high of 100-unit rows, each cell a button.
void BuildList(ScrollList& l, int count, int* clicks = nullptr) {
    Object* canvas = MakeCanvas();
    Object* view = Box("View", canvas, {0, 0}, {1000, 1000});
    l.scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<RectMask2D>();
    Object* content = Object::CreateUI("Content", view);
    l.scroll->content = content;
    l.grid = view->AddComponent<GridAdapter>();
    l.grid->cellSize = {1000, 100};
    // Runs when the grid needs another cell, not once per item, so a click counter is shared by
    // the whole list and outlives the cells.
    l.grid->createCell = [clicks](Object* parent) {
        Object* c = Box("Cell", parent, {}, {1000, 100});
        auto* b = c->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return c;
    };
    l.grid->onUpdateCell = [&l](GridCell&) { l.updates++; };
    l.grid->SetItemCount(count);
}
}  // namespace

TEST(EventSystem, TopmostTargetWinsAcrossSiblingsAndCanvases) {
    Harness h({.screen = {1080, 1920}});
    h.Build([](Scene&) {
        Object* low = MakeCanvas(0);
        Box("Back", low, {0, 0}, {600, 600});
        Box("Front", low, {100, 0}, {200, 200});
        Object* noHit = Box("Decor", low, {-100, 0}, {200, 200});
        noHit->GetComponent<Image>()->raycastTarget = false;
        Object* high = MakeCanvas(5);
        Box("Popup", high, {0, 500}, {300, 300});
    });
    Vec2 c{540, 960};
    // Front and Back both cover x 640. Siblings made later lie on top, so Front wins.
    EXPECT_EQ(EventSystem::RaycastTop(c + Vec2{100, 0})->name, "Front");
    EXPECT_EQ(EventSystem::RaycastTop(c + Vec2{-100, 0})->name, "Back");  // the decor lets hits through
    EXPECT_EQ(EventSystem::RaycastTop(c + Vec2{0, 500})->name, "Popup");
    // y 1860 is above Popup, whose top edge is at 1460 + 150 = 1610.
    EXPECT_EQ(EventSystem::RaycastTop(c + Vec2{0, 900}), nullptr);
    std::vector<Object*> all;
    EventSystem::RaycastAll(c + Vec2{100, 0}, all);
    // The list holds every target under the point, topmost first, so Back follows Front.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name, "Back");

    Input::FingerDown(0, c);
    h.Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    // Empty screen: the finger is still down but has no object under it any more.
    Input::FingerMove(0, c + Vec2{0, 900});
    h.Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));  // no such finger
}

TEST(Button, TapClicksDragAwayDoesNotAndDisabledNeverClicks) {
    Harness h({.screen = {1080, 1920}});
    int clicks = 0;
    Button* b = nullptr;
    h.Build([&](Scene&) {
        b = Box("Button", MakeCanvas(), {0, 0}, {400, 200})->AddComponent<Button>();
        b->onClick.AddListener([&] { clicks++; });
    });
    Vec2 c{540, 960};
    h.Tap(c);
    EXPECT_EQ(clicks, 1);
    // The button spans y 860..1060; the finger goes down on it and lifts at 1560. A click needs
    // both ends on the button.
    h.Drag(c, c + Vec2{0, 600});  // released off the button
    EXPECT_EQ(clicks, 1);
    b->interactable = false;
    h.Tap(c);
    // The flag also blocks a click made from code, not just taps.
    b->Click();
    EXPECT_EQ(clicks, 1);
    b->interactable = true;
    b->Click();
    EXPECT_EQ(clicks, 2);
    b->onClick.RemoveAllListeners();
    // The button still takes the tap, but no listener is left to count it.
    h.Tap(c);
    EXPECT_EQ(clicks, 2);
}

TEST(ScrollRect, ADragThatScrollsDoesNotClickTheCellUnderIt) {
    Harness h({.screen = {1080, 1920}});
    ScrollList l;
    int clicks = 0;
    h.Build([&](Scene&) { BuildList(l, 50, &clicks); });
    Vec2 c{540, 960};
    h.Tap(c);
    EXPECT_EQ(clicks, 1);
    float before = l.scroll->verticalNormalizedPosition();
    // The press starts on a cell, but once the drag moves the list, the scroll takes the gesture
    // over and the release must not count as a click.
    h.Drag(c, c + Vec2{0, 300}, 6);
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(l.scroll->verticalNormalizedPosition(), before);  // moved down the list
    // With dragging off, the same gesture neither scrolls nor steals the press.
    l.scroll->StopMovement();
    // Lets the list come to rest, so leftover movement from the first drag cannot be mistaken for
    // scrolling in the second.
    h.Frames(30);
    l.scroll->draggable = false;
    float pos = l.scroll->verticalNormalizedPosition();
    h.Drag(c, c + Vec2{0, 300}, 6);
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), pos);
}

TEST(ScrollRect, InertiaCarriesOnAfterReleaseAndStopMovementEndsIt) {
    Harness h({.screen = {1080, 1920}});
    ScrollList l;
    h.Build([&](Scene&) { BuildList(l, 200); });
    // The view spans y 460..1460, so the drag from 700 to 1200 stays inside it.
    Vec2 c{540, 700};
    h.Drag(c, c + Vec2{0, 500}, 5);
    float afterRelease = l.scroll->content->rect->anchoredPosition.y;
    EXPECT_GT(l.scroll->velocity.y, 0);
    h.Frames(10);
    // No finger is down during these frames: any further rise comes from the velocity kept at
    // release.
    EXPECT_GT(l.scroll->content->rect->anchoredPosition.y, afterRelease);
    l.scroll->StopMovement();
    float stopped = l.scroll->content->rect->anchoredPosition.y;
    h.Frames(10);
    EXPECT_FLOAT_EQ(l.scroll->content->rect->anchoredPosition.y, stopped);
}

TEST(ScrollRect, ElasticEdgeSpringsBack) {
    Harness h({.screen = {1080, 1920}});
    ScrollList l;
    h.Build([&](Scene&) { BuildList(l, 50); });
    Vec2 c{540, 960};
    h.Press(c);
    for (int i = 1; i <= 5; ++i) h.MoveTo(c - Vec2{0, 80.f * i});  // pull down past the top
    // The list starts at its top, where y is 0, so a negative y means the content has been pulled
    // beyond its edge. How far it follows the finger is left open.
    EXPECT_LT(l.scroll->content->rect->anchoredPosition.y, -1);
    h.Release(c - Vec2{0, 400});
    // The spring gets 2 s to bring the content back within half a unit.
    h.Seconds(2);
    EXPECT_NEAR(l.scroll->content->rect->anchoredPosition.y, 0, 0.5f);
}

TEST(GridAdapter, OnlyTheVisibleCellsExistWhileScrollingFiveHundredRows) {
    Harness h({.screen = {1080, 1920}});
    ScrollList l;
    bool initialised = false;
    h.Build([&](Scene&) {
        BuildList(l, 500);
        // Added after BuildList has set the count, so the event has to be raised later than
        // SetItemCount for this listener to hear it.
        l.grid->onInitialized.AddListener([&] { initialised = true; });
    });
    h.Frames(1);
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(l.grid->IsInitialized());
    const int visibleRows = 10;  // 1000 view / 100 per row
    EXPECT_EQ(l.grid->VisibleCellCount(), visibleRows);
    Vec2 c{540, 700};
    for (int i = 0; i < 20; ++i) {
        h.Drag(c, c + Vec2{0, 350}, 7);
        // A view of ten rows touches eleven when it stops between two, hence the one extra. The
        // bound on created cells shows that they are reused: 20 drags pass far more rows than
        // that.
        EXPECT_LE(l.grid->CreatedCellCount(), visibleRows + 1);
        EXPECT_LE(l.grid->VisibleCellCount(), visibleRows + 1);
    }
    // The cells shown are those of the rows in view.
    Rect view = l.scroll->ViewBounds(), content = l.scroll->ContentBounds();
    // The distance between the two top edges in whole rows: 2350 units down the list would make
    // row 23 the first in view, its upper half cut off.
    int firstRow = static_cast<int>((content.yMax() - view.yMax()) / 100);
    EXPECT_GT(firstRow, 20);
    bool seen = false;
    for (auto& cell : l.grid->Cells()) seen = seen || cell->itemIndex == firstRow;
    EXPECT_TRUE(seen);
}

TEST(GridAdapter, ChangingTheCountKeepsTheScrollVelocity) {
    Harness h({.screen = {1080, 1920}});
    ScrollList l;
    h.Build([&](Scene&) { BuildList(l, 500); });
    h.Frames(1);
    l.scroll->velocity = {0, 800};
    l.grid->SetItemCount(400);
    // Checked before any frame runs, so normal slowing down cannot alter the value; a reset inside
    // SetItemCount would show as 0.
    EXPECT_FLOAT_EQ(l.scroll->velocity.y, 800);
    EXPECT_EQ(l.grid->LineCount(), 400);
    // 400 rows of 100 units: the content is resized at once, not on the next frame.
    EXPECT_FLOAT_EQ(l.scroll->content->rect->sizeDelta.y, 40000);
}

TEST(GridAdapter, NormalisedPositionRoundTrips) {
    Harness h({.screen = {1080, 1920}});
    ScrollList l;
    h.Build([&](Scene&) { BuildList(l, 500); });
    h.Frames(1);
    EXPECT_NEAR(l.grid->GetNormalizedPosition(), 1.0, 1e-4);  // the top
    for (double p : {0.0, 0.25, 0.5, 0.987, 1.0}) {
        // 1 is the top and 0 the bottom of a scroll range of 50000 - 1000 = 49000 units, so 0.25
        // lies 36750 below the top. Grid and ScrollRect must agree on the value.
        l.grid->SetNormalizedPosition(p);
        EXPECT_NEAR(l.grid->GetNormalizedPosition(), p, 1e-4) << p;
        EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), p, 1e-4);
    }
    l.grid->SetNormalizedPosition(0);
    // The position is set at once, but this frame gives the cells their new rows; 499 is the last
    // of 500.
    h.Frames(1);
    bool lastShown = false;
    for (auto& cell : l.grid->Cells()) lastShown = lastShown || cell->itemIndex == 499;
    EXPECT_TRUE(lastShown);
}

TEST(Image, FillAmountDecidesWhereItTakesHits) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 point;  // normalised in the rectangle
        bool hit;
    };
    // Origin 0 fills from the left or the bottom, 1 from the right or the top. With origin 1 and
    // 0.3 the filled part is x 0.7..1, so 0.8 is hit. Radial origin 2 starts at the top, where
    // half a turn clockwise covers the right side. An amount of 0 takes no hits at all.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, true},
        {Image::FillMethod::Horizontal, 0, true, 0.3f, {0.4f, 0.5f}, false},
        {Image::FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},
        {Image::FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, true},
        {Image::FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.4f}, false},
        // From the bottom, clockwise: a quarter covers the lower-left.
        {Image::FillMethod::Radial360, 0, true, 0.25f, {0.2f, 0.3f}, true},
        {Image::FillMethod::Radial360, 0, true, 0.25f, {0.8f, 0.3f}, false},
        {Image::FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.3f}, true},
        {Image::FillMethod::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, true},
        {Image::FillMethod::Radial360, 2, true, 0.5f, {0.2f, 0.5f}, false},
        {Image::FillMethod::Horizontal, 0, true, 0.f, {0.01f, 0.5f}, false},
    };
    Harness h;
    Image* img = nullptr;
    h.Build([&](Scene&) { img = Box("Img", MakeCanvas(), {}, {100, 100})->GetComponent<Image>(); });
    UiSpace space;
    // HitTest needs the resolved rectangle, so the space is worked out once; the cases change the
    // fill and leave the rectangle alone.
    ASSERT_TRUE(UiLayout::Resolve(img->gameObject(), space));
    // The fill settings count only for this type.
    img->type = Image::Type::Filled;
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        // From 0..1 to units about the centre pivot of a 100x100 box: 0.2 becomes -30.
        Vec2 local{-50 + c.point.x * 100, -50 + c.point.y * 100};
        EXPECT_EQ(img->HitTest(local, space), c.hit) << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                                     << c.amount << " at " << c.point.x << "," << c.point.y;
    }
}

TEST(Image, RadialPolygonCoversTheFilledShare) {
    // The fan's area in the unit square equals the fill amount.
    for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 1.f}) {
        for (bool cw : {true, false}) {
            std::vector<Vec2> poly;
            Image::RadialPolygon(amount, 1, cw, poly);
            float area = 0;
            // Splits the polygon into triangles that share its first point; i + 1 < size() also
            // copes with an empty or two-point polygon. The absolute value makes both winding
            // directions add up.
            for (size_t i = 1; i + 1 < poly.size(); ++i) {
                Vec2 a = poly[i] - poly[0], b = poly[i + 1] - poly[0];
                area += std::abs(a.x * b.y - a.y * b.x) / 2;
            }
            // Equal angles do not give equal areas on a square; the area is close and grows with the amount.
            EXPECT_NEAR(area, amount, 0.08f) << amount << (cw ? " cw" : " ccw");
        }
    }
}

TEST(InputField, TypedTextBackspaceLimitAndEnd) {
    Harness h({.screen = {1080, 1920}});
    InputField* f = nullptr;
    std::string ended;
    h.Build([&](Scene&) {
        Object* o = Box("Field", MakeCanvas(), {}, {600, 120});
        f = o->AddComponent<InputField>();
        Object* t = Object::CreateUI("Text", o);
        f->textComponent = t->AddComponent<Text>();
        // The limit counts characters, not bytes: "héllo" is five characters but six bytes in
        // UTF-8, and must be accepted whole.
        f->characterLimit = 5;
        f->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    });
    // Typing before the tap goes nowhere, because the field has no focus yet.
    h.Type("ignored");
    EXPECT_EQ(f->text(), "");
    h.Tap({540, 960});
    EXPECT_TRUE(f->isFocused());
    h.Type("héllo wörld");
    EXPECT_EQ(f->text(), "héllo");
    h.Type("\b\b");
    EXPECT_EQ(f->text(), "hél");
    // A newline is not added to the text; it ends the edit, drops the focus and hands the final
    // text to the listener.
    h.Type("\n");
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "hél");
}

namespace {
// Whether any pixel in the screen band [y0, y1) differs from the background colour.
bool InkIn(Harness& h, float y0, float y1) {
    std::vector<uint8_t> rgb;
    int w = 0, hgt = 0;
    h.Device().ReadPixels({0, y0, h.screen().x, y1 - y0}, rgb, w, hgt);
    // Three bytes per pixel. A channel has to exceed 128, so faint edge pixels of a glyph do not
    // count as ink, while the white label text does.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] > 128 || rgb[i + 1] > 128 || rgb[i + 2] > 128) return true;
    return false;
}
}  // namespace

TEST(TextTest, TruncatedLinesFollowTheTextAndTheHeightFrameAfterFrame) {
    HarnessOptions o;
    o.screen = {1080, 1920};
    // The checks read drawn pixels back through the device, so something has to draw them.
    o.softwareRenderer = true;
    Harness h(o);
    Text* label = nullptr;
    h.Build([&](Scene&) {
        Object* canvas = MakeCanvas();
        Object* t = Object::CreateUI("Label", canvas);
        t->rect->sizeDelta = {900, 70};  // one 50-unit line fits, two do not
        label = t->AddComponent<Text>();
        label->fontSize = 50;
        label->color = Color::White();
        label->text = "first line\nsecond line";
    });
    // The label is centred: its box spans y 925..995 (one line); a second line would reach below 925.
    h.Frames(2);
    EXPECT_TRUE(InkIn(h, 930, 995));
    EXPECT_FALSE(InkIn(h, 800, 925)) << "the second line is cut";
    // Changes nothing but the height: the cached layout has to depend on the box as well as on the
    // text.
    label->gameObject()->rect->sizeDelta = {900, 160};  // now both fit, the box spans 880..1040
    h.Frames(2);
    EXPECT_TRUE(InkIn(h, 880, 960)) << "the second line shows once the box is tall enough";
    label->text = "only line";
    h.Frames(2);
    // The single line sits in the upper part of the box, so ink in the lower part would be left
    // over from the old second line.
    EXPECT_FALSE(InkIn(h, 880, 945)) << "a new text is laid out again";
    label->text = "one\ntwo\nthree\nfour";
    h.Frames(2);
    // Four 50-unit lines need 200 units and the box has 160. The band lies just below its bottom
    // edge at 880, where lines that were not cut would show.
    EXPECT_FALSE(InkIn(h, 700, 875)) << "four lines in a box for two keep two";
}
