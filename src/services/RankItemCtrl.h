// One leaderboard row: rank, grade icon, nickname and score over a background that may show the grade.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "screens/UiFactory.h"
#include "services/RankInfo.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class RankItemCtrl : public engine::Component {
public:
    engine::Image* frame = nullptr;
    engine::Image* gradeIcon = nullptr;
    engine::Text* rankText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* nickNameText = nullptr;

    // Draws the row; no info is an empty row. isList: a row inside the list (plain background), else the
    // player's own row (background of the grade; in the game scene an "F" shows gray with white labels).
    void Init(const RankInfo* info, bool isList);

    // The score as shown: "---" for none, else the digits with thousands commas.
    static std::string ScoreString(int64_t point);

    // The row's objects filling place inside parent.
    static RankItemCtrl* Build(engine::Object* parent, const std::string& name, const uifactory::Place& place);
};
