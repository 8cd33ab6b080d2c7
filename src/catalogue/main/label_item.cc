/*
 * Gathers one label's data: code and name from CN's current record, the location from CN or the
 * stock card, and the date from the turnover lines in OBR. CN must already stand on goods ind, as
 * it is not sought here.
 */
#include "catalogue/main/label_item.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

constexpr int kOtherLines = 201;

Date newest_receipt(store::Session& s, double ind) {
  store::WorkArea* wa = s.area("OBR");
  if (!wa || !s.set_order(*wa, 1)) return {};
  store::AreaGuard guard(s);
  const bool near = s.near;
  s.near = true;
  // Seeks the following index and steps back, which lands on the last turnover line of ind, if it
  // has any.
  s.seek(*wa, Value(text::str(ind + 1, 8)));
  s.near = near;
  if (s.eof("OBR"))
    s.go_bottom("OBR");
  else
    s.skip(-1, "OBR");
  for (int others = 0; !s.bof("OBR") && !s.eof("OBR") && trade::num(s, "OBR", "indeks") == ind;
       s.skip(-1, "OBR")) {
    if (text::left(trade::txt(s, "OBR", "rodzaj"), 2) == "PZ")
      return trade::val(s, "OBR", "data").date();
    // Bounds the walk for goods with a long turnover: the 201st line of another kind ends it with
    // no date.
    if (++others >= kOtherLines) break;
  }
  return {};
}

}  // namespace

std::string label_text(const std::string& s) {
  std::string out = s;
  std::replace(out.begin(), out.end(), ';', ',');
  return out;
}

shell::services::LabelItem label_item(Context& cx, double ind, const std::string& type, int count) {
  store::Session& s = *cx.session;
  shell::services::LabelItem item;
  item.indeks = ind;
  item.date = newest_receipt(s, ind);
  item.kod_prod = label_text(text::alltrim(trade::txt(s, "CN", "kod_prod")));
  item.nazwa = label_text(text::alltrim(trade::txt(s, "CN", "nazwa")));
  std::string where;
  if (type == "3") {
    where = text::alltrim(text::left(trade::txt(s, "CN", "info_1"), 12));
  } else {
    store::AreaGuard guard(s);
    if (trade::seek_index(s, "MG", ind)) where = text::alltrim(trade::txt(s, "MG", "lokal"));
    if (where.empty()) where.push_back('-');
  }
  item.lokal = label_text(where);
  // A count of 0 becomes 1, and 12 becomes 9.
  item.count = std::clamp(count, 1, 9);
  return item;
}

}  // namespace qel::catalogue
