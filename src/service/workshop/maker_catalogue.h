// The maker's operation catalogue of one construction group and model code
// (dod_usl_mb) and the model-code pairs of TAB_BAUM.MEM (bm_def), without
// their windows. The operation list RC_TMP and the result variables tmp_mb_*
// are the caller's.
#pragma once
#include <array>
#include <string>
#include <utility>

namespace qel {
class Context;
}

namespace qel::service {

// The eight-character operation code: two characters of the group, then
// characters 1-4 and 6-7 of the catalogue code (the fifth never counts).
std::string maker_operation_code(const std::string& group, const std::string& kod);
// "OK": tmp_mb_k, tmp_mb_o (trimmed), tmp_mb_c.
void choose_maker_operation(Context& cx, const std::string& group, const std::string& kod,
                            const std::string& opis, double czas);
// The filter button: only operations with a time, or all again.
void filter_timed_operations(Context& cx, bool on);

inline constexpr int kModelPairs = 10;
using ModelPairs = std::array<std::pair<std::string, std::string>, kModelPairs>;
// bmz_<nn> and bmn_<nn> as they are in memory (six blanks where none is).
ModelPairs model_pairs(Context& cx);
// "Gotowe": the twenty values set, every bm?_?? variable written to TAB_BAUM.MEM.
bool save_model_pairs(Context& cx, const ModelPairs& p);

}  // namespace qel::service
