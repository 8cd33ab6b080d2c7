// The databases of the two sibling systems, opened in the work areas 501 to
// 532: the car-service system (<pth>\VUD.DBC, thirteen tables) and the
// production system (<pth>\JUX.DBC, six tables). Four aliases are common to
// both (ZLC, REZ, LRW, SPRAC): whichever procedure ran last decides which
// sibling they show. Both leave the sibling database current; callers make
// the main database current again. False at the first table that does not
// open, with glob_file naming it; the tables opened before it stay open.
#pragma once
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

bool open_vud(Context& cx, std::string_view pth);
bool open_jux(Context& cx, std::string_view pth);

}  // namespace qel::data
