// The register's bases printed: every PLU record (drk_towk, by PLU number
// or by name) and the quick keys A to Z with their records (drk_klwk), read
// into a work table of RAP_FST's structure named after the user (tmp_ +
// login, in the data folder, opened exclusively) and printed with the
// layouts drk_f_tow and drk_f_klw; the work table is erased afterwards.
#pragma once

namespace qel {
class Context;
}

namespace qel::pos {

bool drk_towk(Context& cx, int nrc, int order);
bool drk_klwk(Context& cx, int nrc);

}  // namespace qel::pos
