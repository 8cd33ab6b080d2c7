/*
 * Builds the list ZMN of products that can be reached as substitutes of one producer code, with
 * stock figures beside them. The pairs of ZAMIEN that start from the code give the direct
 * substitutes, dod_zam carries on from each of them, and a last pass over ZMN writes the stock
 * from MG. toggle_closure_order works on the list that build_closure_view leaves behind and does
 * nothing when there is none.
 */
#include "catalogue/picker/substitute_closure.h"

#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/substitutes.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

// The search form of a code: capitals, filled with blanks to 20 places.
std::string key_of(const std::string& code) {
  return text::pad_right(text::upper(text::rtrim(code)), 20);
}

}  // namespace

std::string closure_start_line(Context& cx, double ind, const std::string& kdp) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  std::string line = "[" + text::ltrim(text::str(ind, 8)) + "]  " + kdp;
  if (!trade::is_open(s, "CNZ")) return line;
  shell::lib::RecordGuard keep(s, "CNZ");
  const bool found =
      ind != 0 ? trade::seek_index(s, "CNZ", ind) : trade::seek_in(s, "CNZ", 2, Value(key_of(kdp)));
  if (found)
    line = "[" + text::ltrim(text::str(num(s, "CNZ", "indeks"), 8)) + "]  " +
           text::pad_right(txt(s, "CNZ", "kod_prod"), 20) + "   " + txt(s, "CNZ", "nazwa");
  return line;
}

bool build_closure_view(Context& cx, const std::string& kdp) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* cn = s.area("CN");
  if (!cn) return false;
  const store::Structure fields = cn->table->fields();
  if (!make_cursor(cx, kClosureList, fields, {{"zm1", "UPPER(kod_prod)"}})) return false;
  store::WorkArea* zmn = s.area(kClosureList);
  if (!s.index_on(*zmn, "zm2", "partia_max", {}, true)) return false;
  s.set_order(*zmn, 1);
  trade::set_var(cx, "glob_lp", Value(0));
  std::vector<std::string> direct;
  if (trade::is_open(s, "ZAMIEN") && trade::seek_in(s, "ZAMIEN", 1, Value(key_of(kdp)))) {
    const std::string want = text::upper(text::alltrim(kdp));
    for (; !s.eof("ZAMIEN"); s.skip(1, "ZAMIEN")) {
      if (text::upper(text::alltrim(txt(s, "ZAMIEN", "kod_prod"))) != want) break;
      // The codes are gathered first, because dod_zam works through ZAMIEN itself and could move
      // the row this walk stands on.
      direct.push_back(txt(s, "ZAMIEN", "kod_prod_z"));
    }
  }
  for (const std::string& z : direct) {
    shell::lib::dod_zam(cx, text::rtrim(z));
    s.set_order(*zmn, 1);
  }
  // Record numbers are taken before the writes below, which change the key of tag ZM2.
  std::vector<uint32_t> rows;
  s.scan(*zmn, [&] { return rows.push_back(s.recno(kClosureList)), true; });
  if (trade::is_open(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    for (uint32_t rec : rows) {
      s.go(rec, kClosureList);
      const double ind = num(s, kClosureList, "indeks");
      // A card with stan 12 and stan_dp 9 puts 12 in partia_max and 9 in partia_min; a product
      // without a card gets zeros.
      const bool card = ind != 0 && trade::seek_index(s, "MG", ind);
      s.replace(kClosureList, {{"partia_max", Value(card ? num(s, "MG", "stan") : 0.0)},
                               {"partia_min", Value(card ? num(s, "MG", "stan_dp") : 0.0)}});
    }
  }
  s.set_order(*zmn, 2);
  s.go_top(kClosureList);
  return true;
}

void toggle_closure_order(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* zmn = s.area(kClosureList);
  if (!zmn) return;
  // Any order other than 2 becomes 2, so the first press after the build gives the code order.
  s.set_order(*zmn, s.order_number(*zmn) == 2 ? 1 : 2);
  s.go_top(kClosureList);
}

}  // namespace qel::catalogue
