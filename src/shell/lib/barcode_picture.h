// A bar pattern drawn as a JPEG picture, the way the printouts place it:
// black modules on white with 11 modules of quiet zone on the left and 10
// on the right; the guard bars (and the centre guard) run longer. No digits
// are drawn under the bars.
#pragma once
#include <string>
#include <string_view>

namespace qel::shell::lib {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size draw_ean gives (after its corrections of module and height).
PictureSize ean_picture_size(std::string_view pattern, int module, double height);

// draw_ean(pattern, module, height, digits): the bytes of a JPEG of quality
// 80. A module width below 1 becomes 1, a height factor below 1 becomes
// 0.5. The picture is module × (modules + 21) pixels wide and 20 + 55 ×
// height high; long bars are 55 × height, the others 50 × height. The
// digits flag is accepted and not used. Empty when the picture cannot be
// encoded. The picture is encoded in memory: no file is written, so two
// workstations drawing at once never meet in a temporary file.
std::string draw_ean(std::string_view pattern, int module, double height, bool digits = false);

}  // namespace qel::shell::lib
