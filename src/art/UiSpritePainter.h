// Paints every interface sprite of the game at start-up, in one style taken from ui/Theme.
//
// Sprite names the screens look up by name:
//   icon_help_black, icon_out_black, level_select_puzzle_{gray,bronze,silver,gold},
//   complete_ui_{bronze,silver,gold}_back (sliced grade frames), ui_help_select_{on,off} (page dots),
//   rank_box_{gold,silver,bronze,normal} (sliced row backgrounds),
//   icon_grade_{F,D,C,B,B_plus,A,A_plus}_{black,gray}.
// The scenes' own (white glyphs are meant to be tinted by the image colour):
//   tab_pictures, tab_cleared, tab_rank, tab_settings      tab bar icons (white)
//   button_normal, button_primary                           sliced rounded buttons
//   popup_frame, panel_dark                                 sliced popup body and dark panel
//   size_lock                                               padlock over a locked size button
//   toggle_track, toggle_knob, check_mark                   switch parts (track sliced) and a tick
//   loading_spinner                                         the turning busy image
//   piece_glow                                              sliced glow around a newly fixed piece
//   board_frame                                             sliced frame around the board
//   snow_flake                                              one flake of the snow effect
//   reward_badge                                            play/gift badge of a reward picture
//   piece_count_badge                                       sliced badge holding "x16"
//   icon_hint, icon_back, icon_share, icon_retry            action icons (white)
//   icon_star, medal                                        decoration
//   white                                                   8 x 8 white square for solid fills
//   dot                                                     round white dot
#pragma once

#include <map>
#include <string>
#include <vector>

#include "art/Image.h"

namespace art {

struct UiSprite {
  Image image;
  // 9-slice borders in pixels (left, top, right, bottom); all zero for a sprite that is only scaled.
  int borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
  bool Sliced() const { return borderLeft || borderTop || borderRight || borderBottom; }
};

using UiSpriteMap = std::map<std::string, UiSprite>;

// Every sprite above, painted at `scale` times its reference-canvas size (1.0 for a 1080-wide screen).
UiSpriteMap PaintUiSprites(double scale = 1.0);

// The program's icon for the desktop's menus and task bar: a gold piece on a teal tile, size x size pixels.
// Painted with the sprites' own shapes, so the launcher and the game look like one thing at every size.
Image PaintAppIcon(int size);

// The names the screens ask for by name, for checks that none is missing.
std::vector<std::string> RequiredUiSpriteNames();

}  // namespace art
