/*
 * Keeps a current customer code, ktr_, and reads and changes the rows of CS for it, with customer
 * details from ODB and item details from CN. Setting or picking a customer replaces ktr_ and the
 * five entries of names_ together, and rows() filters by that code, so a listing follows the
 * latest choice. add() and remove() first check for the status letter D, then find the record by a
 * key of customer and item, and flush after the change. export_file() sends the result of rows()
 * to a spreadsheet.
 */
#include "prices/customer_prices.h"

#include <algorithm>
#include <tuple>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using trade::num;
using trade::txt;

// Codes that switch the customer filter off: with ktr_ at 0, 9999 or 999999 listed() accepts every
// row, while 1234 accepts only the rows of customer 1234.
bool anyone(double code) {
  return code == 0 || code == 9999 || code == 999999;
}

store::FieldDef field(const char* name, char type, int len, int dec = 0) {
  store::FieldDef f;
  f.name = name;
  f.type = type;
  f.len = len;
  f.dec = dec;
  return f;
}

}  // namespace

SpecialPrices::SpecialPrices(Context& cx, double ktr) : cx_(cx) {
  set_customer(ktr);
}

// The code is kept even when ODB has no such customer; the first name line then shows a
// placeholder and the other four entries stay empty.
void SpecialPrices::set_customer(double code) {
  ktr_ = code;
  names_.assign(5, "");
  store::Session& s = *cx_.session;
  store::AreaGuard back(s);
  if (trade::seek_in(s, "ODB", 1, Value(text::str(code, 6)))) {
    for (int i = 0; i < 4; ++i) names_[i] = txt(s, "ODB", "nazwa_" + std::to_string(i + 1));
    names_[4] = txt(s, "ODB", "nip");
  } else {
    names_[0] = "niezdefiniowany";
  }
}

// Talks to the picker through shared variables: glob_odb carries the current code in and the
// chosen one out, and the names come from the glob_ variables without a seek in ODB.
void SpecialPrices::pick_customer() {
  trade::set_var(cx_, "glob_odb", Value(ktr_, 0));
  shell::lib::run_or_tell(cx_, "get_ktr", {Value(1, 0), Value("O")});
  const double got = trade::var_num(cx_, "glob_odb");
  // Picking the same customer again looks the same as a cancel, so names_ is not refreshed then
  // either.
  if (got == ktr_) return;  // cancelled: as it was
  // A result of 0 or 9999 is folded into 0 with blank names: coming from customer 1234, a result
  // of 9999 leaves ktr_ at 0 and rows() lists every customer.
  if (got != 0 && got != 9999) {
    ktr_ = got;
    for (int i = 0; i < 4; ++i)
      names_[i] = trade::var_text(cx_, "glob_nazwa_" + std::to_string(i + 1));
    names_[4] = trade::var_text(cx_, "glob_nip");
  } else {
    ktr_ = 0;
    names_.assign(5, "");
  }
}

ItemShown SpecialPrices::item(double indeks) {
  ItemShown it;
  it.indeks = indeks;
  store::Session& s = *cx_.session;
  store::AreaGuard back(s);
  if (indeks != 0 && trade::seek_index(s, "CN", indeks)) {
    it.nazwa = txt(s, "CN", "nazwa");
    it.nazwa_brd = txt(s, "CN", "nazwa_brd");
    it.kod_prod = txt(s, "CN", "kod_prod");
    it.jedn_miary = txt(s, "CN", "jedn_miary");
    it.vat = num(s, "CN", "vat");
    // Set only when the card was found, so it doubles as the sign that the fields came from CN;
    // pick_item() relies on that.
    it.wholesale = true;
  }
  return it;
}

// shown goes in as the item on display and is overwritten only when the result is true.
bool SpecialPrices::pick_item(ItemShown& shown) {
  trade::set_var(cx_, "glob_indeks", Value(shown.indeks, 0));
  Value ran = shell::lib::run_or_tell(cx_, "get_tow", {Value(1, 0), Value("X")});
  if (ran.is_logical() && !ran.logical()) return false;
  const double got = trade::var_num(cx_, "glob_indeks");
  // The same index is taken again when shown had no card: with 500 and wholesale false, picking
  // 500 looks the item up once more.
  if (got == shown.indeks && shown.wholesale) return false;
  shown = item(got);
  return true;
}

bool SpecialPrices::listed(double kontrahent) const {
  return anyone(ktr_) || kontrahent == ktr_;
}

// Works in two passes: the scan only copies fields from CS, and the seeks in CN wait until it has
// ended.
std::vector<SpecialPrice> SpecialPrices::rows(int order) {
  std::vector<SpecialPrice> out;
  store::Session& s = *cx_.session;
  store::WorkArea* cs = s.area(s.area_of("CS"));
  if (!cs) return out;
  store::AreaGuard back(s);
  s.scan(*cs, [&] {
    SpecialPrice p;
    p.kontrahent = num(s, "CS", "kontrahent");
    if (!listed(p.kontrahent)) return true;
    p.indeks = num(s, "CS", "indeks");
    p.cenas = num(s, "CS", "cenas");
    p.cenar = num(s, "CS", "cenar");
    p.waluta_s = txt(s, "CS", "waluta_s");
    p.waluta_r = txt(s, "CS", "waluta_r");
    p.data_str = trade::val(s, "CS", "data_str").date();
    p.data_waz = trade::val(s, "CS", "data_waz").date();
    p.time_rej = trade::val(s, "CS", "time_rej").datetime();
    p.user_rej = txt(s, "CS", "user_rej");
    out.push_back(p);
    return true;
  });
  for (SpecialPrice& p : out) {
    if (trade::seek_index(s, "CN", p.indeks)) {
      p.nazwa = txt(s, "CN", "nazwa");
      p.kod_prod = txt(s, "CN", "kod_prod");
    }
  }
  // The order is made here, whatever order the scan delivers. Given customer 2 with item 10 and
  // customer 1 with item 20, order 2 puts item 10 first and any other value puts customer 1 first.
  std::sort(out.begin(), out.end(), [&](const SpecialPrice& a, const SpecialPrice& b) {
    return order == 2 ? std::tie(a.indeks, a.kontrahent) < std::tie(b.indeks, b.kontrahent)
                      : std::tie(a.kontrahent, a.indeks) < std::tie(b.kontrahent, b.indeks);
  });
  return out;
}

bool SpecialPrices::has_d() {
  if (trade::var_text(cx_, "has_status").find('D') != std::string::npos) return true;
  if (cx_.dialogs)
    cx_.dialogs->tell("Opcja dostępna jedynie dla 'D'-dyspozytora...", "Nic z tego...", 4);
  return false;
}

bool SpecialPrices::add(double indeks, double cenas, double cenar, const std::string& waluta,
                        Date from, Date to) {
  if (!has_d()) return false;
  // Only the first three characters count and none may be a blank: "EURO" is kept as "EUR", while
  // "EU" is refused for its length.
  const std::string wal = text::left(waluta, 3);
  if (ktr_ == 0 || ktr_ == 9999 || (cenas == 0 && cenar == 0) || text::length(wal) < 3 ||
      wal.find(' ') != std::string::npos) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie mogę tego zapisać...", "Błędne dane");
    return false;
  }
  store::Session& s = *cx_.session;
  const Value k(text::str(ktr_, 6) + text::str(indeks, 8));
  // An existing row needs no append, so the first seek runs without the lock. It is repeated once
  // the lock is held, because another station may have appended the pair in between.
  if (!trade::seek_in(s, "CS", 1, k)) {
    trade::FileLock lock(s, "CS");
    if (!lock.held()) return false;
    if (!trade::seek_in(s, "CS", 1, k)) {
      store::AreaGuard back(s);
      s.select("CS");
      data::app_bl(cx_);
      // The key fields are written while the lock is still held, so the new row carries its key
      // before another station can get the lock.
      s.replace("CS", {{"indeks", Value(indeks, 0)}, {"kontrahent", Value(ktr_, 0)}});
    }
  }
  // Writes to the record that the seek or the append left current, so a new and an existing row
  // are treated alike. Both prices share one currency.
  s.replace("CS", {{"cenas", Value(cenas, 3)},
                   {"cenar", Value(cenar, 3)},
                   {"waluta_s", Value(wal)},
                   {"waluta_r", Value(wal)},
                   {"data_str", Value(from)},
                   {"data_waz", Value(to)},
                   {"time_rej", Value(cx_.clock().now())},
                   {"user_rej", Value(trade::var_text(cx_, "has_user"))}});
  s.flush();
  return true;
}

bool SpecialPrices::remove(const SpecialPrice& row) {
  if (!has_d()) return false;
  store::Session& s = *cx_.session;
  // Customer and item alone identify the record; the other fields of row only word the question.
  // Seeking first means nothing is asked about a row that is already gone.
  if (!trade::seek_in(s, "CS", 1, Value(text::str(row.kontrahent, 6) + text::str(row.indeks, 8))))
    return false;
  const std::string q = "[" + text::alltrim(text::str(row.indeks, 8)) + "]  " +
                        text::alltrim(row.nazwa) + "  " + text::alltrim(row.kod_prod) +
                        " - Usunąć wpis?";
  if (!cx_.dialogs ||
      !cx_.dialogs->ask_yes_no(
          q, "Cena detaliczna: " + text::number_text(row.cenas, 2) + " " + row.waluta_s))
    return false;
  s.delete_record("CS");
  s.flush();
  return true;
}

// The code is zero-padded to eight digits, so customer 1234 gives ceny_00001234.xls.
std::string SpecialPrices::export_path() const {
  return data::fun_pth(trade::var_text(cx_, "has_folder")) + "ceny_" + data::strzero(ktr_, 8) +
         ".xls";
}

bool SpecialPrices::export_file(int order) {
  std::vector<SpecialPrice> all = rows(order);
  store::Structure cols = {
      field("INDEKS", 'N', 10),   field("KOD_PROD", 'C', 20),   field("NAZWA", 'C', 50),
      field("CENAS", 'N', 12, 3), field("WALUTA_S", 'C', 3),    field("CENAR", 'N', 12, 3),
      field("WALUTA_R", 'C', 3),  field("KONTRAHENT", 'N', 10), field("DATA_OD", 'D', 8),
      field("DATA_DO", 'D', 8),   field("TIME_REJ", 'T', 8),    field("USER_REJ", 'C', 4)};
  // Keeps the position between calls of the row callback, which returns false once the rows are
  // used up.
  size_t next = 0;
  const std::string path = export_path();
  bool ok = transfer::copy_to_xl5(
      data::data_file(cx_, path), cols,
      [&](transfer::Row& r) {
        if (next >= all.size()) return false;
        const SpecialPrice& p = all[next++];
        // Values go in by position, so their order must stay that of cols.
        r.clear();
        r.emplace_back(p.indeks, 0);
        r.emplace_back(p.kod_prod);
        r.emplace_back(p.nazwa);
        r.emplace_back(p.cenas, 3);
        r.emplace_back(p.waluta_s);
        r.emplace_back(p.cenar, 3);
        r.emplace_back(p.waluta_r);
        r.emplace_back(p.kontrahent, 0);
        r.emplace_back(p.data_str);
        r.emplace_back(p.data_waz);
        r.emplace_back(p.time_rej);
        r.emplace_back(p.user_rej);
        return true;
      },
      cx_.errors());
  if (ok && cx_.dialogs)
    cx_.dialogs->tell("Plik: " + path.substr(0, path.size() - 4) + " został wyeksportowany...",
                      "Gotowe...", 4);
  return ok;
}

}  // namespace qel::prices
