// The blocked tax numbers of BLOK_NIP.TXT in the data folder: each line is
// one 30-character field (longer lines cut); a line longer than 5
// characters without its surrounding blanks is stored in its key form
// (cnv_nip) in the next row of `blok_nip`, shorter ones are skipped; at
// most 5000 are stored. `bl_nip` counts them (0 without the file). The
// sales and order windows refuse a contractor whose number is among them.
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::startup {

inline constexpr int kMaxBlockedNips = 5000;

// Fills blok_nip (declared with the work arrays) and bl_nip; the count.
int load_blocked_nips(Context& cx);

}  // namespace qel::shell::startup
