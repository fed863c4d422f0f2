// The help screen's pages: illustrations painted with the game's art, and the localisation keys of their texts.
#pragma once

#include "art/Image.h"

namespace art {

inline constexpr int kHelpPageCount = 6;
// The pages by what they explain (the help opens on the one that fits where it was asked for).
enum HelpPage : int { kHelpSwap = 0, kHelpLinks = 1, kHelpFixed = 2, kHelpGrades = 3, kHelpRank = 4, kHelpSettings = 5 };

// Localisation keys of the help texts, page by page, with the English text:
//   help_1_title  "Drag and swap"
//   help_1_text   "Drag a piece onto another cell. The two pieces change places, and each drop counts as one move."
//   help_2_title  "Linked groups"
//   help_2_text   "Pieces that lie beside their true neighbours link up and then move together as one group."
//   help_3_title  "Fixed pieces"
//   help_3_text   "A piece in its home cell glows green and is fixed: it no longer moves, and nothing can be dropped on it."
//   help_4_title  "Moves and grades"
//   help_4_text   "Finish the picture in few moves to earn gold, silver or bronze. A hint shows the whole picture for two seconds and costs one move."
//   help_5_title  "The rank game"
//   help_5_text   "Solve as many boards as you can in 120 seconds. Fixing pieces in a row and solving quickly earn points for the leaderboard."
//   help_6_title  "Settings and cloud save"
//   help_6_text   "Switch sound, music and notifications, choose your language, and save your progress to the cloud or restore it on another device."
inline constexpr const char* kHelpTitleKeys[kHelpPageCount] = {"help_1_title", "help_2_title", "help_3_title",
                                                              "help_4_title", "help_5_title", "help_6_title"};
inline constexpr const char* kHelpTextKeys[kHelpPageCount] = {"help_1_text", "help_2_text", "help_3_text",
                                                             "help_4_text", "help_5_text", "help_6_text"};

// The illustration of help page `index` (0-based) at w x h pixels; an index out of range gives page 0.
Image PaintHelpPage(int index, int w, int h);

}  // namespace art
