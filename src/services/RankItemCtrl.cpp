// Rank rows: placeholders "---", grade icons from the main interface atlas, backgrounds of the current scene's.
#include "services/RankItemCtrl.h"

#include "data/ColorSet.h"
#include "data/Common.h"
#include "data/LocalFormat.h"
#include "data/DataMgr.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using uifactory::Place;
namespace Theme = ui::Theme;

namespace {
// Builds a leaderboard row and fills it from an entry. Build creates the background, the icon and
// three labels and stores them in the row's fields; Init then rewrites their texts, colours and
// sprites on each call, so one row can show different entries in turn. Init tests each field
// before using it, so a row with some parts unset still draws the rest.
constexpr const char* kNone = "---";

std::shared_ptr<engine::SpriteAtlas> IconAtlas() {
    // The icons are the main scene's; the game scene shares the same painted sheet.
    return uifactory::UiAtlas();
}
std::shared_ptr<engine::SpriteAtlas> BackAtlas() {
    // The current scene's atlas comes first; the main interface atlas stands in when there is
    // none.
    auto a = Common::GetUISpriteAtlas();
    return a ? a : uifactory::UiAtlas();
}
void Colour(engine::Text* t, engine::Color c) {
    if (t) t->color = c;
}
}  // namespace

std::string RankItemCtrl::ScoreString(int64_t point) {
    // Zero and negative points both count as no score, so 0 and -5 give "---".
    return point <= 0 ? std::string(kNone) : LocalFormat::Number(point);
}

void RankItemCtrl::Init(const RankInfo* info, bool isList) {
    const engine::Color black = ColorSet::BlackText;
    if (!info) {
        // Text and colour are both reset, because the row may still hold an earlier entry with
        // white labels.
        for (engine::Text* t : {rankText, nickNameText, scoreText}) {
            if (!t) continue;
            t->text = kNone;
            t->color = black;
        }
        if (gradeIcon) gradeIcon->sprite = IconAtlas()->GetSprite("icon_grade_F_black");
        if (frame) frame->sprite = BackAtlas()->GetSprite("rank_box_normal");
        return;
    }
    // The grade comes from the rank alone and picks the icon and, outside the list, the background
    // as well.
    const std::string grade = Common::GetRankGrade(info->rank);
    if (rankText) rankText->text = info->rank < 1 ? std::string(kNone) : std::to_string(info->rank);
    if (nickNameText) nickNameText->text = info->userName.empty() ? std::string(kNone) : info->userName;
    if (scoreText) scoreText->text = ScoreString(info->point);
    const bool gameScene = DataMgr::instance && DataMgr::instance->currentScene == SCENE::Game;
    std::string icon = "icon_grade_" + grade + "_black";
    engine::Color labels = black;
    // For a grade "F", the player's own row in the game scene gets "icon_grade_F_gray" and white
    // labels. The same entry in a list, or in another scene, keeps "icon_grade_F_black" and black
    // labels.
    if (!isList && gameScene && grade == "F") {
        icon = "icon_grade_" + grade + "_gray";
        labels = uifactory::ToColor(Theme::kWhiteText);
    }
    if (gradeIcon) gradeIcon->sprite = IconAtlas()->GetSprite(icon);
    Colour(rankText, labels);
    Colour(nickNameText, labels);
    Colour(scoreText, labels);
    if (frame) frame->sprite = BackAtlas()->GetSprite(isList ? "rank_box_normal" : Common::GetRankItemSpriteName(grade));
}

RankItemCtrl* RankItemCtrl::Build(engine::Object* parent, const std::string& name, const Place& place) {
    engine::Image* back = uifactory::MakeImage(parent, name, place, "rank_box_normal", Theme::kWhiteText);
    engine::Object* o = back->gameObject();
    auto* row = o->AddComponent<RankItemCtrl>();
    row->frame = back;
    back->raycastTarget = false;
    // Columns by fractions of the row, so the same row serves the list cell and the wider own row.
    auto col = [](float x0, float x1) { return Place{{x0, 0.1f}, {x1, 0.9f}, {}, {0, 0}, {0.5f, 0.5f}}; };
    // On a row 1000 units wide the rank column runs from 20 to 160, and the icon's column starts
    // at 170.
    row->rankText = uifactory::Label(o, "rank", col(0.02f, 0.16f), kNone, Theme::kFontHeading, Theme::kBlackText,
                                     engine::TextAnchor::MiddleCenter, true);
    row->gradeIcon = uifactory::MakeImage(o, "grade", col(0.17f, 0.27f), "icon_grade_F_black");
    // The column's shape changes with the row's, so the icon must keep its own proportions.
    row->gradeIcon->preserveAspect = true;
    row->gradeIcon->raycastTarget = false;
    row->nickNameText = uifactory::Label(o, "name", col(0.30f, 0.66f), kNone, Theme::kFontBody, Theme::kBlackText,
                                         engine::TextAnchor::MiddleLeft);
    row->scoreText = uifactory::Label(o, "score", col(0.66f, 0.96f), kNone, Theme::kFontHeading, Theme::kBlackText,
                                      engine::TextAnchor::MiddleRight, true);
    return row;
}
