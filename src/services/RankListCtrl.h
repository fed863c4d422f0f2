// The rank page's leaderboard: the top rows in a recycling list (at least 20 rows), the player's own row apart,
// and the boast button's share text.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/RankGridItemModel.h"

class RankGridAdapter;
class RankItemCtrl;

class RankListCtrl : public engine::Component {
public:
    static constexpr int kMinRows = 20;

    RankGridAdapter* gridAdapter = nullptr;
    std::vector<RankGridItemModel> _model;
    RankItemCtrl* myRankItemCtrl = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    // Fills the list once the data manager has loaded and the grid is ready.
    engine::Routine InitList();
    // Starts InitList (for a refresh control).
    void SetList();
    void SetItemToList();
    void SetMyRank();
    // Shares the player's rank and score as text; nothing without a rank and a score.
    static void Boast();
    // There is a result to boast of: the player's entry has a rank and points.
    static bool CanBoast();
    // The boast text: "boastMessage" with {0} points, {1} rank, {2} the store address.
    static std::string BoastText(int64_t point, int32_t rank);

private:
    int initListener_ = 0;
};
