// Small routines shared across the game: text lookup, grading, slide moves, time and number texts,
// rank grades, the interface atlas of the current scene and the store page address.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/SystemLanguage.h"
#include "data/Types.h"
#include "data/nrbf/DateTime.h"
#include "engine/tween/Ease.h"

namespace engine {
class Object;
class Sprite;
class SpriteAtlas;
using TweenId = uint64_t;
}  // namespace engine
namespace engine {
class Text;
}  // namespace engine
class IconTextCtrl;

struct Common {
    // --- Grading -----------------------------------------------------------------------------------
    // Moves per piece, in single precision, against 0.85 (gold), 1.3 (silver) and 2.0 (bronze).
    static Grade GetGrade(int moveCount, int blockCount);
    // The largest move count that still earns grade (None counts as bronze): ratio x pieces, truncated.
    static int GetGradeLimitMoveCount(Grade grade, int blockCount);

    // --- Slide moves ---------------------------------------------------------------------------------
    // Each tweens the anchored position of rt (an interface object) over t seconds after delay.
    // From (2000, py), set at once, to (0, py).
    static engine::TweenId MoveFromRight(engine::Object* rt, float t, float py, float delay, engine::Ease easeType);
    // From (-2000, py), set at once, to (0, py), easeInCubic.
    static engine::TweenId MoveFromLeft(engine::Object* rt, float t, float py, float delay);
    // From where rt is now to (2000, py).
    static engine::TweenId MoveToRight(engine::Object* rt, float t, float py, float delay, engine::Ease easeType);
    // From where rt is now to (-2000, py), easeOutCubic.
    static engine::TweenId MoveToLeft(engine::Object* rt, float t, float py, float delay);

    // --- Texts ---------------------------------------------------------------------------------------
    // "mm:ss" with at least two digits each: 75.9 gives "01:15", 6000 gives "100:00".
    static std::string GetRemainTimeString(double time);
    // A "," before every third character from the right, never before the first: "1234567" → "1,234,567".
    // Screens show numbers in the player's language through LocalFormat::Number instead.
    static std::string GetCommaString(const std::string& text);
    // Grade text of a leaderboard rank: "A_plus", "A", "B_plus", "B", "C", "D" or "F".
    static std::string GetRankGrade(int rank);
    // A date-time in the current language as it reads inside a sentence (ICU's medium date with a 24-hour time:
    // "Mar 9, 2021, 16:08", "2021년 3월 9일 16:08"). Nothing gives "".
    static std::string GetTimeString(const std::optional<nrbf::DateTime>& time);
    static std::string GetTimeString(const std::optional<nrbf::DateTime>& time, SystemLanguage language);
    // Where the current language comes from (the data manager sets it); English until set.
    static void SetCurrentLanguageSource(std::function<SystemLanguage()> source);
    static SystemLanguage CurrentLanguage();

    // --- Localisation --------------------------------------------------------------------------------
    // The text of key in the current language's column; "" and a log line for a key without a row.
    static std::string GetLocalText(std::string_view key);
    // The language a fresh install starts in: the device's language when the game starts in it, else English.
    static SystemLanguage GetSystemLanguage();
    // Show a table text on a label and keep the label in the language-change registry of LocalMgr.
    static void SetLocalText(engine::Text* label, const std::string& key);
    static void SetIconText(IconTextCtrl* iconTextCtrl);
    // Take a label out of that registry (it now shows a text of its own).
    static void RemoveFromLocalizedText(engine::Text* label);

    // --- Sprites and addresses ----------------------------------------------------------------------
    // The interface atlas of the current scene: the game scene's in the game scene, the main scene's otherwise.
    // The scene controllers register their atlases; the current scene comes from the registered source.
    static std::shared_ptr<engine::SpriteAtlas> GetUISpriteAtlas();
    static void SetUISpriteAtlas(SCENE scene, std::shared_ptr<engine::SpriteAtlas> atlas);
    static void SetCurrentSceneSource(std::function<SCENE()> source);
    // The name of the rank row background for a grade text, and that sprite of the current atlas (or null).
    static std::string GetRankItemSpriteName(const std::string& grade);
    static std::shared_ptr<engine::Sprite> GetRankItemSprite(const std::string& grade);
    // The app's page in the store: "marketUrl" of the package's settings.json, else the built-in address.
    static std::string GetMarketUrl();
    // Replaces the address (tests, or a settings reload); "" goes back to reading the settings.
    static void SetMarketUrl(const std::string& url);
};
