// A recycling grid list inside a ScrollRect: only the cells in view exist (plus at most one line); a cell that
// scrolls out is parked and reused for the next index coming into view. Changing the item count keeps the
// scroll velocity.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// One recycled cell; derive to keep references to the cell's parts (collected once when it is made).
struct GridCell {
    virtual ~GridCell() = default;
    Object* root = nullptr;
    int itemIndex = -1;  // -1 while parked
    virtual void CollectViews() {}
};

class GridAdapter : public Component {
public:
    ScrollRect* scrollRect = nullptr;  // the one on this object when null; its content holds the cells
    int cellsPerLine = 1;
    Vec2 cellSize{300, 300};
    Vec2 spacing{0, 0};
    float paddingStart = 0, paddingEnd = 0;  // before the first and after the last line
    // Builds a cell's objects under the content (when no subclass overrides CreateCellView).
    std::function<Object*(Object* content)> createCell;
    // Fills a cell for its item index (when no subclass overrides UpdateCell).
    std::function<void(GridCell& cell)> onUpdateCell;
    UiEvent<> onInitialized;

    bool IsInitialized() const { return initialized_; }
    void SetItemCount(int count);
    int ItemCount() const { return count_; }
    // Re-fills every visible cell.
    void Refresh();
    // The scroll position along the list: 1 at the start (top or left), 0 at the end.
    double GetNormalizedPosition();
    void SetNormalizedPosition(double p);
    void ScrollTo(int itemIndex);
    int CreatedCellCount() const { return static_cast<int>(cells_.size()); }
    int VisibleCellCount() const;
    const std::vector<std::unique_ptr<GridCell>>& Cells() const { return cells_; }
    int LineCount() const { return (count_ + std::max(1, cellsPerLine) - 1) / std::max(1, cellsPerLine); }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    virtual std::unique_ptr<GridCell> NewCell() { return std::make_unique<GridCell>(); }
    virtual Object* CreateCellView(Object* content);
    virtual void UpdateCell(GridCell& cell);

private:
    void Initialize();
    void Layout();
    void UpdateVisible(bool refill);
    bool Vertical() const;
    float Pitch() const;
    void Place(GridCell& cell);
    std::vector<std::unique_ptr<GridCell>> cells_;
    Weak<ScrollRect> boundTo_;
    int count_ = 0;
    bool initialized_ = false;
    int listenerId_ = 0;
    int first_ = -1, last_ = -1;
};

// The adapter over a list of models: Data holds them, SetItems replaces them all.
template <class TModel>
class GridAdapterOf : public GridAdapter {
public:
    std::vector<TModel> Data;
    void SetItems(std::vector<TModel> items) {
        Data = std::move(items);
        SetItemCount(static_cast<int>(Data.size()));
        Refresh();
    }
};

}  // namespace engine
