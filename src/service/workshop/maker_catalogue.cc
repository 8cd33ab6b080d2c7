/*
 * Builds the code of a chosen catalogue operation, narrows the operation list by time and keeps
 * ten pairs of model codes. Results travel through shared variables: a choice goes out in
 * tmp_mb_*, while the pairs live in bmz_* and bmn_*. Reading the pairs declares the missing
 * variables, and saving sets all values before the group is written.
 */
#include "service/workshop/maker_catalogue.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "service/workshop/side_settings.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

constexpr int kModelCode = 6;

// Index 0 gives "01" and index 9 gives "10".
std::string nn(int i) {
  return text::pad_left(std::to_string(i + 1), 2, '0');
}

}  // namespace

std::string maker_operation_code(const std::string& group, const std::string& kod) {
  // Padding to seven lets both cuts work on a short code; group "54" with "1234567" gives
  // "54123467".
  const std::string k = text::pad_right(kod, 7);
  return text::pad_right(group, 2) + text::left(k, 4) + text::substr(k, 5, 2);
}

void choose_maker_operation(Context& cx, const std::string& group, const std::string& kod,
                            const std::string& opis, double czas) {
  trade::set_var(cx, "tmp_mb_k", Value(maker_operation_code(group, kod)));
  trade::set_var(cx, "tmp_mb_o", Value(text::alltrim(opis)));
  trade::set_var(cx, "tmp_mb_c", Value(czas, 1));
}

void filter_timed_operations(Context& cx, bool on) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("RC_TMP");
  if (!wa) return;
  if (on)
    s.set_filter(
        *wa, [&s] { return store::num(s, "RC_TMP", "czas") != 0; }, "czas <> 0");
  else
    s.set_filter(*wa, {}, {});
  // The new filter may hide the current record, so the list restarts at the top.
  s.go_top("RC_TMP");
}

ModelPairs model_pairs(Context& cx) {
  ModelPairs p;
  for (int i = 0; i < kModelPairs; ++i) {
    declare_if_missing(cx, "bmz_" + nn(i), Value(std::string(kModelCode, ' ')));
    declare_if_missing(cx, "bmn_" + nn(i), Value(std::string(kModelCode, ' ')));
    p[i] = {trade::var_text(cx, "bmz_" + nn(i)), trade::var_text(cx, "bmn_" + nn(i))};
  }
  return p;
}

bool save_model_pairs(Context& cx, const ModelPairs& p) {
  for (int i = 0; i < kModelPairs; ++i) {
    trade::set_var(cx, "bmz_" + nn(i), Value(text::pad_right(p[i].first, kModelCode)));
    trade::set_var(cx, "bmn_" + nn(i), Value(text::pad_right(p[i].second, kModelCode)));
  }
  return write_side_group(cx, "TAB_BAUM.MEM", "bm?_??");
}

}  // namespace qel::service
