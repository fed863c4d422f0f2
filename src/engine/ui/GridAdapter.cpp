// Cell layout, visibility and recycling.
#include "engine/ui/GridAdapter.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Lays out a scrolling list or grid and keeps cell objects only for the lines in view. Start runs
// Initialize, which anchors the content, listens for scrolling, sizes the content through Layout
// and fills the view; until that succeeds, a new item count is only stored. Scroll events,
// LateUpdate, count changes and Refresh all end in UpdateVisible, which turns the scroll offset
// into a range of lines, parks the cells outside it, and places and fills cells for the indices
// that lack one.
bool GridAdapter::Vertical() const { return !scrollRect || scrollRect->vertical || !scrollRect->horizontal; }
float GridAdapter::Pitch() const { return Vertical() ? cellSize.y + spacing.y : cellSize.x + spacing.x; }

void GridAdapter::Start() {
    if (!initialized_) Initialize();
}

void GridAdapter::Initialize() {
    if (!scrollRect) scrollRect = gameObject()->GetComponent<ScrollRect>();
    if (!scrollRect || !scrollRect->content || !scrollRect->content->rect) return;
    RectTransform& c = *scrollRect->content->rect;
    if (Vertical()) {
        // Stretched along the top edge with the pivot there, the content takes its length from
        // sizeDelta.y and grows downwards, so the start of the list stays put.
        c.anchorMin = {0, 1};
        c.anchorMax = {1, 1};
        c.pivot = {0.5f, 1};
        c.anchoredPosition = {0, c.anchoredPosition.y};
    } else {
        c.anchorMin = {0, 0};
        c.anchorMax = {0, 1};
        c.pivot = {0, 0.5f};
        c.anchoredPosition = {c.anchoredPosition.x, 0};
    }
    listenerId_ = scrollRect->onValueChanged.AddListener([this](Vec2) { UpdateVisible(false); });
    boundTo_ = scrollRect;
    // Must be set before the UpdateVisible call below, which returns at once while it is false.
    initialized_ = true;
    Layout();
    UpdateVisible(true);
    onInitialized.Invoke();
}

void GridAdapter::Layout() {
    if (!scrollRect || !scrollRect->content || !scrollRect->content->rect) return;
    int lines = LineCount();
    // Pitch counts a gap after every line, so the last one is taken off: 3 lines of 300 with
    // spacing 10 and paddings of 20 give 40 + 930 - 10 = 960.
    float length = paddingStart + paddingEnd + (lines > 0 ? lines * Pitch() - (Vertical() ? spacing.y : spacing.x) : 0);
    RectTransform& c = *scrollRect->content->rect;
    if (Vertical()) c.sizeDelta = {0, length};
    else c.sizeDelta = {length, 0};
}

void GridAdapter::SetItemCount(int count) {
    count_ = std::max(0, count);
    if (!initialized_) return;
    // The velocity stays: only the content's length changes.
    Vec2 v = scrollRect->velocity;
    Layout();
    UpdateVisible(true);
    scrollRect->velocity = v;
}

void GridAdapter::Refresh() {
    if (initialized_) UpdateVisible(true);
}

Object* GridAdapter::CreateCellView(Object* content) {
    if (createCell) return createCell(content);
    Object* o = Object::CreateUI("Cell", content);
    return o;
}

void GridAdapter::UpdateCell(GridCell& cell) {
    if (onUpdateCell) onUpdateCell(cell);
}

void GridAdapter::Place(GridCell& cell) {
    RectTransform& r = *cell.root->rect;
    int per = std::max(1, cellsPerLine);
    int line = cell.itemIndex / per, col = cell.itemIndex % per;
    r.sizeDelta = cellSize;
    if (Vertical()) {
        float lineW = per * cellSize.x + (per - 1) * spacing.x;
        r.anchorMin = r.anchorMax = {0.5f, 1};
        r.pivot = {0.5f, 1};
        // Positions are relative to the top centre, so a line is centred: 3 cells 100 wide with
        // spacing 10 make a line of 320 and sit at -110, 0 and 110. Y is negative because lines
        // run downwards.
        r.anchoredPosition = {-lineW / 2 + col * (cellSize.x + spacing.x) + cellSize.x / 2, -(paddingStart + line * Pitch())};
    } else {
        float lineH = per * cellSize.y + (per - 1) * spacing.y;
        r.anchorMin = r.anchorMax = {0, 0.5f};
        r.pivot = {0, 0.5f};
        r.anchoredPosition = {paddingStart + line * Pitch(), lineH / 2 - col * (cellSize.y + spacing.y) - cellSize.y / 2};
    }
}

int GridAdapter::VisibleCellCount() const {
    int n = 0;
    for (auto& c : cells_)
        if (c->itemIndex >= 0) n++;
    return n;
}

// With refill false, an unchanged range ends the call early, which keeps the check in every
// LateUpdate cheap; with true, cells already in view are filled again as well.
void GridAdapter::UpdateVisible(bool refill) {
    if (!initialized_) return;
    Rect view = scrollRect->ViewBounds(), content = scrollRect->ContentBounds();
    float pitch = Pitch();
    int lines = LineCount();
    int first = 0, last = -1;
    if (lines > 0 && pitch > 0) {
        // Distance scrolled from the start of the list, and the view's length.
        float offset = Vertical() ? content.yMax() - view.yMax() : view.x - content.x;
        float len = Vertical() ? view.height : view.width;
        float cell = Vertical() ? cellSize.y : cellSize.x;
        first = static_cast<int>(std::floor((offset - paddingStart - cell) / pitch)) + 1;
        // A line whose top sits exactly on the view's far edge is not in view.
        last = static_cast<int>(std::ceil((offset + len - paddingStart) / pitch - 1e-4f)) - 1;
        first = std::clamp(first, 0, lines - 1);
        last = std::clamp(last, -1, lines - 1);
        if (offset + len < paddingStart) last = -1;
    }
    int per = std::max(1, cellsPerLine);
    // The last line may be partly filled: 10 items at 3 per line with last = 3 give 12, cut to 10.
    int lo = first * per, hi = std::min(count_, (last + 1) * per);  // [lo, hi)
    if (!refill && first == first_ && last == last_) return;
    first_ = first;
    last_ = last;
    std::vector<GridCell*> parked;
    std::vector<bool> shown(std::max(0, hi - lo), false);
    for (auto& c : cells_) {
        if (c->itemIndex >= lo && c->itemIndex < hi) {
            shown[c->itemIndex - lo] = true;
            if (refill) {
                Place(*c);
                World::Guard("Grid cell update", [&] { UpdateCell(*c); });
            }
        } else {
            if (c->itemIndex >= 0) c->root->SetActive(false);
            // Marks the cell as parked, so VisibleCellCount skips it and the range test above
            // cannot match it.
            c->itemIndex = -1;
            parked.push_back(c.get());
        }
    }
    for (int i = lo; i < hi; ++i) {
        if (shown[i - lo]) continue;
        GridCell* cell;
        if (!parked.empty()) {
            cell = parked.back();
            parked.pop_back();
        } else {
            auto made = NewCell();
            made->root = CreateCellView(scrollRect->content);
            if (!made->root) return;
            if (!made->root->rect) made->root->rect = std::make_unique<RectTransform>();
            made->CollectViews();
            // The cell lives on the heap, so this pointer stays valid after the move and when
            // cells_ grows.
            cell = made.get();
            cells_.push_back(std::move(made));
        }
        // Set first, because Place and UpdateCell both read the index.
        cell->itemIndex = i;
        Place(*cell);
        cell->root->SetActive(true);
        World::Guard("Grid cell update", [&] { UpdateCell(*cell); });
    }
}

void GridAdapter::OnDestroy() {
    // Uses the ScrollRect that Initialize bound, as the public scrollRect field may have been
    // reassigned since.
    if (ScrollRect* s = boundTo_.Get()) s->onValueChanged.RemoveListener(listenerId_);
}

void GridAdapter::LateUpdate() {
    if (initialized_) UpdateVisible(false);
}

double GridAdapter::GetNormalizedPosition() {
    if (!scrollRect) return 1;
    return Vertical() ? scrollRect->verticalNormalizedPosition() : 1.0 - scrollRect->horizontalNormalizedPosition();
}

void GridAdapter::SetNormalizedPosition(double p) {
    if (!scrollRect) return;
    if (Vertical()) scrollRect->SetVerticalNormalizedPosition(static_cast<float>(p));
    else scrollRect->SetHorizontalNormalizedPosition(static_cast<float>(1.0 - p));
    if (initialized_) UpdateVisible(false);
}

void GridAdapter::ScrollTo(int itemIndex) {
    if (!scrollRect || !scrollRect->content || !scrollRect->content->rect) return;
    int line = std::max(0, itemIndex) / std::max(1, cellsPerLine);
    Rect view = scrollRect->ViewBounds(), content = scrollRect->ContentBounds();
    float len = Vertical() ? content.height - view.height : content.width - view.width;
    if (len <= 0) return;
    float off = std::clamp(paddingStart + line * Pitch(), 0.f, len);
    SetNormalizedPosition(1.0 - off / len);
}

}  // namespace engine
