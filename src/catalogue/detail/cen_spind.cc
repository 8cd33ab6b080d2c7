/*
 * Builds the list CST from one product's entries in CS, reads its current row together with the
 * customer from ODB, and changes or deletes the entry behind a row. Each list row carries the
 * record number of its CS entry in rekord, and that number is the only way back to the table. A
 * change therefore goes to CS first, under a record lock, and the list is adjusted afterwards: one
 * row is updated after a save, and the whole list is rebuilt after a deletion. Guards hold the
 * positions of CS, CN and ODB while they are searched.
 */
#include "catalogue/detail/cen_spind.h"

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

// Built on the first call and reused. Width 12 with 3 decimals leaves 8 integer digits for a
// price, the same limit the window sets on typing.
const store::Structure& list_fields() {
  static const store::Structure st =
      structure_of({"kontrahent,N,6,0", "nazwa_1,C,50", "nazwa_2,C,50", "nazwa_3,C,50",
                    "nazwa_4,C,50", "cenas,N,12,3", "waluta_s,C,3", "cenar,N,12,3", "waluta_r,C,3",
                    "data_str,D,8", "data_waz,D,8", "rekord,N,8,0"});
  return st;
}

// Checks for the letter D in has_status. Without a dialog service the refusal is silent but still
// returned.
bool may_change(Context& cx) {
  if (trade::var_text(cx, "has_status").find('D') != std::string::npos) return true;
  if (cx.dialogs)
    cx.dialogs->tell("Opcja dostępna jedynie dla 'D'-dyspozytora...", "Nic z tego...", 4);
  return false;
}

// The customer's record in ODB, left current; false when missing.
bool seek_customer(store::Session& s, double code) {
  return trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(code, 6)));
}

}  // namespace

// For a product not found in CN the result still has the index asked for, empty names and the
// struct's default VAT of 22.
SpecialProduct special_product(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  SpecialProduct p;
  p.indeks = ind;
  shell::lib::RecordGuard keep(s, "CN");
  if (!trade::is_open(s, "CN") || !trade::seek_index(s, "CN", ind)) return p;
  p.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  p.nazwa_brd = text::rtrim(txt(s, "CN", "nazwa_brd"));
  p.jedn_miary = text::rtrim(txt(s, "CN", "jedn_miary"));
  p.vat = num(s, "CN", "vat");
  return p;
}

bool build_special_prices(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // The list is created before CS is checked, so a false caused by a closed CS still leaves an
  // empty CST behind.
  if (!make_cursor(cx, kSpecialList, list_fields())) return false;
  if (!trade::is_open(s, "CS")) return false;
  {
    shell::lib::RecordGuard keep_cs(s, "CS");
    shell::lib::OrderGuard order(s, *s.area("CS"), 2);
    const std::string key = text::str(ind, 8);
    bool more = order.ok() && s.seek(*s.area("CS"), Value(key));
    // The seek lands on the product's first entry, and the order keeps its entries together, so
    // the loop can end at the first other indeks. Records marked deleted are passed over, which is
    // how a removed entry drops out on a rebuild.
    for (; more && !s.eof("CS") && num(s, "CS", "indeks") == ind; s.skip(1, "CS")) {
      if (s.deleted("CS")) continue;
      const double code = num(s, "CS", "kontrahent");
      // Starts blank for each entry, so one whose customer is missing from ODB is still listed,
      // with empty names instead of the previous customer's.
      std::array<std::string, 4> names{};
      {
        shell::lib::RecordGuard keep_odb(s, "ODB");
        if (seek_customer(s, code))
          for (int i = 0; i < 4; ++i) names[i] = txt(s, "ODB", "nazwa_" + std::to_string(i + 1));
      }
      s.append_blank(kSpecialList);
      s.replace(kSpecialList, {{"kontrahent", Value(code, 0)},
                               {"nazwa_1", Value(names[0])},
                               {"nazwa_2", Value(names[1])},
                               {"nazwa_3", Value(names[2])},
                               {"nazwa_4", Value(names[3])},
                               {"cenas", Value(num(s, "CS", "cenas"), 3)},
                               {"waluta_s", Value(txt(s, "CS", "waluta_s"))},
                               {"cenar", Value(num(s, "CS", "cenar"), 3)},
                               {"waluta_r", Value(txt(s, "CS", "waluta_r"))},
                               {"data_str", trade::val(s, "CS", "data_str")},
                               {"data_waz", trade::val(s, "CS", "data_waz")},
                               {"rekord", Value(static_cast<double>(s.recno("CS")), 0)}});
    }
  }
  s.go_top(kSpecialList);
  return true;
}

SpecialRow current_special(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  SpecialRow r;
  // An empty list has no current row; the result then keeps present = false, which callers must
  // test before using the rest.
  if (!trade::is_open(s, kSpecialList) || s.eof(kSpecialList) || s.bof(kSpecialList)) return r;
  r.present = true;
  r.kontrahent = num(s, kSpecialList, "kontrahent");
  r.cenas = num(s, kSpecialList, "cenas");
  r.cenar = num(s, kSpecialList, "cenar");
  r.waluta = text::rtrim(txt(s, kSpecialList, "waluta_s"));
  r.data_str = trade::val(s, kSpecialList, "data_str").date();
  r.data_waz = trade::val(s, kSpecialList, "data_waz").date();
  r.rekord = num(s, kSpecialList, "rekord");
  shell::lib::RecordGuard keep(s, "ODB");
  if (!seek_customer(s, r.kontrahent)) {
    r.nazwa[0] = "niezdefiniowany";
    return r;
  }
  for (int i = 0; i < 4; ++i)
    r.nazwa[i] = text::rtrim(txt(s, "ODB", "nazwa_" + std::to_string(i + 1)));
  r.nip = text::rtrim(txt(s, "ODB", "nip"));
  return r;
}

bool save_special_price(Context& cx, const SpecialRow& row, const SpecialEdit& e) {
  if (!may_change(cx)) return false;
  // One non-zero price is enough: cenas 0 with cenar 12.5 is accepted, both at 0 are refused.
  if (!row.present || row.kontrahent == 0 || row.kontrahent == 9999 ||
      (e.cenas == 0 && e.cenar == 0) || e.waluta.find(' ') != std::string::npos) {
    if (cx.dialogs) cx.dialogs->tell("Nie mogę tego zapisać...", "Błędne dane");
    return false;
  }
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "CS") || row.rekord <= 0) return false;
  // These field names exist in both CS and CST, so the same list serves the entry and its list
  // row. The stamp fields are added to a copy because CST has no such columns.
  const std::vector<std::pair<std::string, Value>> prices = {
      {"cenas", Value(e.cenas, 3)},    {"waluta_s", Value(e.waluta)},
      {"cenar", Value(e.cenar, 3)},    {"waluta_r", Value(e.waluta)},
      {"data_str", Value(e.data_str)}, {"data_waz", Value(e.data_waz)}};
  {
    shell::lib::RecordGuard keep(s, "CS");
    // The entry comes from the row passed in, not from where CST stands, so a moved list cannot
    // redirect the save.
    if (!s.go(static_cast<uint32_t>(row.rekord), "CS")) return false;
    trade::RecordLock lock(s, "CS");
    if (!lock.held()) return false;
    auto stamped = prices;
    stamped.emplace_back("time_rej", Value(cx.clock().now()));
    stamped.emplace_back("user_rej", Value(trade::var_text(cx, "has_user")));
    if (!s.replace("CS", stamped)) return false;
  }
  // The list row that stands for the entry.
  store::WorkArea* wa = s.area(kSpecialList);
  if (!wa) return true;
  // Zero stands for "not found", as record numbers begin at 1.
  uint32_t hit = 0;
  {
    shell::lib::RecordGuard keep(s, kSpecialList);
    s.scan(*wa, [&] {
      if (num(s, kSpecialList, "rekord") != row.rekord) return true;
      hit = s.recno(kSpecialList);
      return false;
    });
  }
  // Done after the guard's scope has closed, so CST stays on the saved row and the caller can read
  // it back with current_special.
  if (hit) {
    s.go(hit, kSpecialList);
    s.replace(kSpecialList, prices);
  }
  return true;
}

bool delete_special_price(Context& cx, double ind) {
  if (!may_change(cx)) return false;
  store::Session& s = *cx.session;
  const SpecialRow row = current_special(cx);
  if (!row.present || row.rekord <= 0) return false;
  const std::string text = "[" + trade::int_text(ind) + "]  " +
                           text::alltrim(trade::rej_tow(cx, ind, "N")) + "  " +
                           text::alltrim(trade::rej_tow(cx, ind, "KP")) + " - Usunąć wpis?";
  // For a price of 12.5 in ZLP the title ends in "12.50 ZLP".
  const std::string title =
      "Cena detaliczna: " + text::alltrim(text::str(row.cenas, 12, 2)) + " " + row.waluta;
  if (!cx.dialogs || !cx.dialogs->ask_yes_no(text, title)) return false;
  store::AreaGuard guard(s);
  {
    shell::lib::RecordGuard keep(s, "CS");
    if (!s.go(static_cast<uint32_t>(row.rekord), "CS")) return false;
    trade::RecordLock lock(s, "CS");
    if (!lock.held() || !s.delete_record("CS")) return false;
  }
  // Taken before the rebuild, which returns the list to its first row. Deleting row 3 of 5 leaves
  // 4 rows and goes to 3, the former fourth; deleting row 5 goes to the new last row, 4. For row 1
  // the rebuild's own position is right.
  const uint32_t at = s.recno(kSpecialList);
  build_special_prices(cx, ind);
  // The row after the deleted one, or the new last row.
  if (at > 1 && at <= s.reccount(kSpecialList))
    s.go(at, kSpecialList);
  else if (at > 1)
    s.go_bottom(kSpecialList);
  if (s.eof(kSpecialList)) s.go_bottom(kSpecialList);
  return true;
}

}  // namespace qel::catalogue
