// The season windows of SEZ.MEM without the sezon window: the four values of
// one season as the public variables hold them, and their saving, which
// reads the file again under the seasons' lock so that another station's
// seasons saved meanwhile stay as they are.
#pragma once
#include <array>

namespace qel {
class Context;
}

namespace qel::catalogue {

// First day, its month, last day, its month.
using Season = std::array<int, 4>;

// Season n (1 to 3) from sez_d_od<n>, sez_m_od<n>, sez_d_do<n>, sez_m_do<n>.
Season load_season(Context& cx, int n);
// SEZ.MEM read again, season n set, the whole group written. No check of
// the values: any 0-99 is stored as typed. False when the lock could not be
// had (reported) or the file could not be written; nothing is written then.
bool save_season(Context& cx, int n, const Season& v);

}  // namespace qel::catalogue
