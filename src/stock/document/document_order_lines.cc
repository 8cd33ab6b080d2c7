// Lines of a transfer taken from the customer's open orders: the lines the
// clerk marks in the order-lines picker become document lines with what
// stock allows, at the customer's current price, and their reservation
// passes to the document line at once.
#include <algorithm>

#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "trade/documents/prices.h"
#include "trade/posting/sales_line.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string ymd(const Value& v) {
  if (!v.is_date() || v.date().empty()) return "";
  const Date d = v.date();
  return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
}

std::string yy_mm_dd(const Value& v) {
  if (!v.is_date() || v.date().empty()) return "";
  const Date d = v.date();
  return two(d.year() % 100) + "." + two(d.month()) + "." + two(d.day());
}

// Loop condition for walks that start at a seek on the customer: it ends them at the first line of
// another customer or with a status.
bool open_line(store::Session& s, const char* alias, double k) {
  return trade::num(s, alias, "kontrahent") == k && trim(trade::txt(s, alias, "status")).empty();
}

}  // namespace

void Desk::bt_zam() {
  if (num("pole_rktr") == 0) {
    c("bt_zam").enabled = false;
    return changed();
  }
  set_timer(0);
  pole_zam("ZM");
}

// Works in two walks over the customer's open lines: the first numbers and counts them, the second
// copies the undelivered ones to the cursor ROBZ for the picker. The lines marked there are then
// taken one by one from ZMP_O itself, not from the copies.
void Desk::pole_zam(const std::string& what) {
  if (what != "ZM") return;
  store::Session& s = *cx_.session;
  const double k = num("pole_rktr");
  notref = true;
  if (!trade::is_open(s, "ZMP_O") || !s.area("DOK")) return;
  // Six places for the number and a blank for the empty status: customer 42 is sought as "    42
  // ".
  const std::string from = text::str(k, 6) + " ";
  // Every open line learns its own record number; count those with more to deliver.
  int open = 0;
  {
    store::AreaGuard guard(s);
    if (trade::seek_in(s, "ZMP_O", 2, Value(from))) {
      while (!s.eof("ZMP_O") && open_line(s, "ZMP_O", k)) {
        // A copy in ROBZ has a record number of its own, so this stored number is the way back to
        // the order line.
        s.replace("ZMP_O", {{"rekord", Value(static_cast<double>(s.recno("ZMP_O")), 0)}});
        if (trade::num(s, "ZMP_O", "ilosc") > trade::num(s, "ZMP_O", "realizacja")) ++open;
        s.skip(1, "ZMP_O");
      }
    }
  }
  if (open == 0)
    return tell("Ten kontrahent nie ma zarejestrowanych żadnych niezrealizowanych zamówień...",
                "Nic z tego....", 3);
  {
    store::AreaGuard guard(s);
    // A ROBZ left open from before is closed, as the cursor is created anew under the same alias.
    if (store::WorkArea* old = s.area("ROBZ")) s.close(old->number);
    s.select(0);
    s.create_cursor("ROBZ", s.area("ZMP_O")->table->fields());
    store::WorkArea* robz = s.area("ROBZ");
    if (trade::seek_in(s, "ZMP_O", 2, Value(from))) {
      while (!s.eof("ZMP_O") && open_line(s, "ZMP_O", k)) {
        if (trade::num(s, "ZMP_O", "ilosc") > trade::num(s, "ZMP_O", "realizacja")) {
          std::vector<std::pair<std::string, Value>> row;
          // Copied by field name; a field that gives no value is left out and stays blank in the
          // new row.
          for (const auto& f : s.area("ZMP_O")->table->fields())
            if (auto v = s.field("ZMP_O", f.name)) row.push_back({f.name, *v});
          s.append_blank("ROBZ");
          s.replace("ROBZ", row);
        }
        s.skip(1, "ZMP_O");
      }
    }
    if (s.reccount("ROBZ") == 0) {
      // The empty cursor is closed here because this return skips the closing at the end of the
      // method.
      s.close(robz->number);
      return tell("Nie znaleziono żadnych niezrealizowanych zamówień, które możnaby wyświetlić...",
                  "Nic z tego...", 4);
    }
    // STR pads on the left, so the text keys sort as numbers: 9 comes before 10. The list opens by
    // date, z3.
    s.index_on(*robz, "z1", "STR(indeks, 8)");
    s.index_on(*robz, "z2", "STR(num_ewid, 6)");
    s.index_on(*robz, "z3", "DTOS(data)");
    s.set_order(*robz, "z3");
    s.go_top("ROBZ");
  }
  trade::set_var(cx_, "new_cen", Value("T"));
  // Cleared first, so that a -1 left by an earlier picker is not read as acceptance.
  trade::set_var(cx_, "glob_rej", Value(0));
  run_named("pok_zam", {Value("ZM"), Value(k, 0)});
  if (trade::var_num(cx_, "glob_rej") == -1 && trade::is_open(s, "ROBZ")) {
    // A nonzero subkonto marks a row. The record numbers are collected before any line is taken,
    // which keeps the scan apart from the seeks and writes of take_order_line.
    std::vector<uint32_t> marked;
    s.scan(*s.area("ROBZ"), [&] {
      if (trade::num(s, "ROBZ", "subkonto") != 0)
        marked.push_back(static_cast<uint32_t>(trade::num(s, "ROBZ", "rekord")));
      return true;
    });
    for (uint32_t rec : marked) take_order_line(rec, k);
  }
  // Looked up again by alias, since the cursor may no longer be open after the picker.
  if (store::WorkArea* robz = s.area("ROBZ")) s.close(robz->number);
  set("pole_lok", Value(std::string()));
  totals();
  changed();
}

// Turns one order line into a document line, with component lines for a kit of type K. It returns
// without adding a line when the record number is out of range, the item is not in CN, or nothing
// can be delivered.
void Desk::take_order_line(uint32_t rec, double k) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  if (rec == 0 || rec > s.reccount("ZMP_O")) return;
  s.go(rec, "ZMP_O");
  const double ind = trade::num(s, "ZMP_O", "indeks");
  // What is still to be delivered, and below it what is already reserved for this line.
  const double o = trade::num(s, "ZMP_O", "ilosc") - trade::num(s, "ZMP_O", "realizacja");
  const double r = trade::num(s, "ZMP_O", "rezerwacja");
  std::string dokument, wg_zam;
  Value wg_zam_d{Date()};
  if (trade::is_open(s, "ZMA_O")) {
    // The order header is sought by warehouse, order number, date and hour joined at fixed widths.
    // Without a match the document number and the customer's order reference stay empty.
    const std::string key = text::str(trade::var_num(cx_, "mag_akt", 1), 2) +
                            text::str(trade::num(s, "ZMP_O", "num_ewid"), 6) +
                            ymd(trade::val(s, "ZMP_O", "data")) + trade::txt(s, "ZMP_O", "godzina");
    if (trade::seek_in(s, "ZMA_O", 4, Value(key))) {
      dokument = trim(text::str(trade::num(s, "ZMA_O", "zamowienie"), 6)) + "/" +
                 two(static_cast<int>(trade::num(s, "ZMA_O", "rok"))) + "-" +
                 yy_mm_dd(trade::val(s, "ZMA_O", "data"));
      wg_zam = trim(trade::txt(s, "ZMA_O", "zam_ktr"));
      wg_zam_d = trade::val(s, "ZMA_O", "data");
    }
  }
  if (!trade::seek_index(s, "CN", ind)) return;
  // An item without a stock card gets one holding just its index, so the stock fields below are
  // read from a card of this item.
  if (!trade::seek_index(s, "MG", ind)) {
    s.append_blank("MG");
    s.replace("MG", {{"indeks", Value(ind, 0)}});
  }
  const std::string uzup = trade::txt(s, "CN", "uzup");
  const bool service = !uzup.empty() && uzup[0] == 'U';
  const bool kit = trade::txt(s, "CN", "zestaw") == "Z";
  const std::string kit_type = trade::txt(s, "CN", "typ_zest");
  double book = 0, avail = 0, cost = 0;
  if (service) {
    // A service has no stock, so the large figure leaves the ordered remainder as the limit.
    book = avail = 99999999;
  } else if (kit) {
    // A kit of any other type keeps a book stock of 0, so the quantity below cannot exceed 0 and
    // no line is made.
    if (kit_type == "P" || kit_type == "K") {
      trade::ask_stan_zest(cx_, ind);
      book = trade::var_num(cx_, "sstk");
      avail = trade::var_num(cx_, "sstp");
    }
  } else {
    book = trade::num(s, "MG", "stan");
    avail = trade::num(s, "MG", "stan_dp");
    // The average cost is value over stock: 500 for 40 pieces gives 12.50. With no stock the
    // higher of the two card prices stands in, which also avoids dividing by zero.
    cost = book != 0 ? trade::r2(trade::num(s, "MG", "stan_wz") / book)
                     : std::max(trade::num(s, "MG", "cenaz"), trade::num(s, "MG", "cenad"));
  }
  trade::set_var(cx_, "glob_odb", Value(k, 0));
  trade::seek_index(s, "CN", ind);
  const double price = text::val(trade::test_cena(cx_, ind, "D"));
  avail += r;  // the line's own reservation is available to it
  // With 10 to deliver, 4 reserved, 3 available and 8 in stock, the limits are 3 + 4 = 7, 8 and
  // 10, so 7 are taken.
  const double q = std::min({avail, book, o});
  if (q <= 0) return;
  s.go(rec, "ZMP_O");
  // The reservation shrinks by what is delivered: 2 taken of 5 reserved leave 3, while 7 taken
  // against 4 leave 0 and the other 3 come from available stock below.
  s.replace("ZMP_O", {{"rezerwacja", Value(q < r ? r - q : 0.0, 3)}});
  // Only the part beyond the line's reservation is taken from available
  // stock: the reserved part was taken when it was reserved.
  if (q > r && !service) cost = trade::zdejm_stan_dp(cx_, ind, q - r);
  // The calls above may have moved these tables, so all three are positioned again before their
  // fields are copied.
  trade::seek_index(s, "CN", ind);
  trade::seek_index(s, "MG", ind);
  s.go(rec, "ZMP_O");
  auto cn = [&](const char* f) { return trade::val(s, "CN", f); };
  // Read once here, because the component lines of a kit carry the same three values.
  const Value kontr_kat = trade::val(s, "ZMP_O", "kontr_kat");
  const Value kontr_dt = trade::val(s, "ZMP_O", "kontr_dt");
  const Value kontr_nr = trade::val(s, "ZMP_O", "kontr_nr");
  const std::string currency = "PLN";
  s.append_blank("DOK");
  // rek_part holds the record number of the order line, which ties the document line to it. A kit
  // also passes its type on as the status.
  std::vector<std::pair<std::string, Value>> line = {
      {"indeks", Value(ind, 0)},
      {"ilosc", Value(q, 3)},
      {"cenar", Value(price, 4)},
      {"cenas", Value(price, 4)},
      {"cenat", Value(price, 4)},
      {"waluta", Value(currency)},
      {"cenaz", Value(cost, 4)},
      {"nazwa", cn("nazwa")},
      {"kod_prod", cn("kod_prod")},
      {"kod_dostaw", cn("kod_dostaw")},
      {"jedn_miary", cn("jedn_miary")},
      {"vat", cn("vat")},
      {"pkwiu", cn("pkwiu")},
      {"rek_part", Value(static_cast<double>(rec), 0)},
      {"lokal", trade::val(s, "MG", "lokal")},
      {"lokal_rez", trade::val(s, "MG", "lokal_rez")},
      {"dokument", Value(dokument)},
      {"wg_zam", Value(wg_zam)},
      {"wg_zam_d", wg_zam_d},
      {"src_zam", Value("ZM")},
      {"line_dr", Value("T")},
      {"kontr_kat", kontr_kat},
      {"kontr_dt", kontr_dt},
      {"kontr_nr", kontr_nr},
      {"status", Value(kit ? kit_type : std::string())}};
  const std::string p = trade::var_text(cx_, "std_param");
  // The comment of the order line is copied unless the 31st character of std_param is "1"; the
  // length is checked first, so a shorter setting copies it too.
  if (!(p.size() >= 31 && p[30] == '1'))
    line.push_back({"koment", trade::val(s, "ZMP_O", "komentarz")});
  s.replace("DOK", line);
  if (kit && kit_type == "K" && trade::is_open(s, "ZS")) {
    // The components are gathered before any is handled, since the loop below seeks in other
    // tables and appends to DOK.
    std::vector<std::pair<double, double>> parts;
    s.scan(*s.area("ZS"), [&] {
      if (trade::num(s, "ZS", "indeks") == ind)
        parts.push_back({trade::num(s, "ZS", "indeks_bis"), trade::num(s, "ZS", "ilosc")});
      return true;
    });
    for (auto [part, per] : parts) {
      // Pieces per kit times kits taken: 2 per kit and 3 kits make 6.
      const double n = per * q;
      if (trade::seek_index(s, "MG", part)) {
        if (s.rlock_wait("MG")) {
          s.replace("MG", {{"stan_dp", Value(trade::num(s, "MG", "stan_dp") - n, 3)}});
          s.unlock("MG");
        }
      }
      const bool pc = trade::seek_index(s, "CN", part);
      // A component missing from CN still gets its line, with these descriptive fields empty.
      auto pf = [&](const char* f) { return pc ? trade::val(s, "CN", f) : Value(std::string()); };
      s.append_blank("DOK");
      // Components carry zero prices, as the kit's own line already holds the price of the whole.
      s.replace("DOK", {{"indeks", Value(part, 0)},
                        {"nazwa", pf("nazwa")},
                        {"kod_prod", pf("kod_prod")},
                        {"kod_dostaw", pf("kod_dostaw")},
                        {"jedn_miary", pf("jedn_miary")},
                        {"pkwiu", pf("pkwiu")},
                        {"ilosc", Value(n, 3)},
                        {"cenar", Value(0.0, 4)},
                        {"cenas", Value(0.0, 4)},
                        {"status", Value("E")},
                        {"kontr_kat", kontr_kat},
                        {"kontr_dt", kontr_dt},
                        {"kontr_nr", kontr_nr},
                        {"dokument", Value(dokument)},
                        {"wg_zam", Value(wg_zam)},
                        {"wg_zam_d", wg_zam_d}});
    }
    // This lands on the record appended last, so the final component is marked; the ones before it
    // are not. For a kit without components it is the kit's own line, marked already.
    s.replace("DOK", {{"line_dr", Value("T")}});
  }
}

}  // namespace qel::stock
