// The zone dictionary STREFY (alias STF): the save of a new or corrected
// zone and the deletion of one. Customers keep their zone codes whatever
// happens to the dictionary.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::contractors {

enum class ZoneSave { Saved, Ignored, Kept };
// `is_new`: the new mode (an existing code then asks before it is written
// over); a code of 0 or less is ignored. The zone saved is left current.
ZoneSave save_zone(Context& cx, double code, const std::string& name, const std::string& opis,
                   bool is_new);
// Asks, then deletes the current zone.
bool delete_zone(Context& cx);

}  // namespace qel::contractors
