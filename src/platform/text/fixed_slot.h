// fixed() written straight into a slot of `width` bytes (an N/F field of a
// record), without a string: the same bytes fixed(v, width, dec) returns.
#pragma once

namespace qel::text {

// False when the value does not fit (or is no finite number): the slot then
// holds `width` asterisks.
bool fixed_into(double v, int width, int dec, char* out);

}  // namespace qel::text
