// The production receipt's component issue (pole_rej_jux): before a PW.
// from production is posted, its product's components are issued on an RW
// at their average cost, added to the line table as component lines, and
// the product's cost becomes their cost per produced unit.
//
// Mended against the older rule: the components' stock is checked before
// anything is written (an issue's refusal), a produced quantity of 0 is
// refused, and the per-rate values stay 0 (they are not the
// receipt's).
#include <vector>

#include "data/open/open_tables.h"
#include "data/runtime.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "stock/registration/stock_report.h"
#include "stock/window/desk.h"
#include "trade/posting/batches.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

struct Part {
  double ind = 0, per = 0;
};

// Writes the fields the table has; a sibling's older structure may lack some.
bool put(Context& cx, const char* alias, std::vector<std::pair<std::string, Value>> fields,
         bool append = false) {
  store::Session& s = *cx.session;
  std::erase_if(fields, [&](const auto& f) { return !s.field(alias, f.first); });
  return append ? trade::post_append(cx, alias, fields) : trade::post_replace(cx, alias, fields);
}

}  // namespace

void Desk::pole_rej_jux(int w) {
  if (w == 0 || w == 100) return;
  store::Session& s = *cx_.session;
  {
    ui::Notice wait;
    if (cx_.dialogs) wait = cx_.dialogs->notice("Inicjowanie magazynu, czekaj...");
    const bool ok = data::open_mag(cx_, w, true);
    wait.close();
    if (!ok || !s.area("DOK")) {
      tell("Uruchom program ponownie...",
           "Błąd otwarcia danych... " + trade::var_text(cx_, "glob_file"));
      stop = 1;
      return;
    }
  }
  s.go_top("DOK");
  if (s.eof("DOK")) return;
  const uint32_t product_rec = s.recno("DOK");
  const double product = trade::num(s, "DOK", "indeks");
  const double q = trade::num(s, "DOK", "ilosc");
  const Value kat = trade::val(s, "DOK", "kontr_kat");
  const Value knr = trade::val(s, "DOK", "kontr_nr");
  const Value kdt = trade::val(s, "DOK", "kontr_dt");
  const std::string kat_text = kat.is_text() ? kat.text() : std::string();
  if (q == 0) {
    tell("Ilość przyjmowanego produktu nie może być zerowa...", "Nic z tego...", 4);
    stop = 1;
    return;
  }
  std::vector<Part> parts;
  if (trade::is_open(s, "ZS")) {
    store::AreaGuard guard(s);
    if (trade::seek_in(s, "ZS", 1, Value(text::str(product, 8))))
      while (!s.eof("ZS") && trade::num(s, "ZS", "indeks") == product) {
        parts.push_back({trade::num(s, "ZS", "indeks_bis"), trade::num(s, "ZS", "ilosc")});
        s.skip(1, "ZS");
      }
  }
  const char* goods = trade::is_open(s, "CNZ") ? "CNZ" : "CN";
  auto service = [&](double ind) {
    return trade::seek_index(s, goods, ind) && trade::txt(s, goods, "uzup").starts_with("U");
  };
  // Every component must be there before the issue is written.
  trade::set_var(cx_, "error_ktrk", Value(std::string()));
  bool short_of = false;
  for (const Part& p : parts)
    if (!service(p.ind) && !trade::check_kt_one(cx_, p.ind, p.per * q, kat_text, "FV"))
      short_of = true;
  if (short_of) {
    refuse_stock(cx_, trade::var_text(cx_, "error_ktrk"), false);
    stop = 1;
    return;
  }
  const Date dt = date("pole_data");
  // The issue is one posting: a failed step leaves nothing of it, the
  // product's line untouched.
  trade::DocumentPosting posting(cx_, "RW " + std::to_string(w) + " " + pole_tm_.date().dtos() +
                                          " " + std::to_string(pole_tm_.msecs()));
  if (!posting.held()) {
    stop = 1;
    return;
  }
  auto failed = [&] {
    posting.fail();
    posting.commit();
    tell(
        "Rejestracja dokumentu nie powiodła się, dokument pozostaje w przygotowaniu - spróbuj "
        "ponownie...",
        "Nic z tego...", 4);
    stop = 1;
  };
  const double number = trade::get_fnum(cx_, w, "RW");
  if (number < 0) return failed();
  const std::string series = trade::stock_series(trade::var_text(cx_, "glob_opis"), w);
  const std::string doc_text =
      trade::number_text(number, dt, series, trade::var_text(cx_, "pex_cent_dop"));
  const DateTime now = cx_.clock().now();
  const double ne = trade::open_entry(cx_, "REJ",
                                      {{"data", Value(dt)},
                                       {"data_rej", Value(now.date())},
                                       {"godzina", Value(trade::time_of_day(now))},
                                       {"time_rej", Value(pole_tm_)}});
  if (ne == 0) return failed();
  const uint32_t entry = s.recno("REJ");
  std::vector<trade::Fields> component_lines;  // written to DOK once posted
  const double category = trade::var_num(cx_, "std_rw_pr", 8000);
  double total = 0;
  int lp = 0;
  for (const Part& p : parts) {
    const double qty = p.per * q;
    const bool svc = service(p.ind);
    const bool has = trade::seek_index(s, goods, p.ind);
    const Value vat = has ? trade::val(s, goods, "vat") : Value(0.0, 0);
    const Value name = has ? trade::val(s, goods, "nazwa") : Value(std::string());
    const Value code = has ? trade::val(s, goods, "kod_prod") : Value(std::string());
    double cost = 0;
    if (!svc) {
      trade::set_var(cx_, "cen_zak", Value(0.0));
      if (!trade::upd_mg(cx_, trade::MgLine{"RW.", p.ind, qty, 0, 0, 0, 0, "PLN", "F"}))
        return failed();
      cost = trade::var_num(cx_, "cen_zak");
    }
    total += cost * qty;
    std::vector<std::pair<std::string, Value>> obr = {{"indeks", Value(p.ind, 0)},
                                                      {"ilosc", Value(qty, 3)},
                                                      {"vat", vat},
                                                      {"rodzaj", Value("RW")},
                                                      {"data", Value(dt)},
                                                      {"num_ewid", Value(ne, 0)},
                                                      {"time_rej", Value(pole_tm_)},
                                                      {"cenaz", Value(cost, 4)},
                                                      {"cenar", Value(cost, 4)},
                                                      {"cenas", Value(0.0, 4)},
                                                      {"cenat", Value(0.0, 4)},
                                                      {"waluta", Value("PLN")},
                                                      {"kontrahent", Value(category, 0)},
                                                      {"kontr_nr", knr},
                                                      {"kontr_dt", kdt},
                                                      {"kontr_kat", kat},
                                                      {"status", Value(svc ? "U" : "")},
                                                      {"licz_porz", Value(++lp)}};
    if (!svc && trade::seek_index(s, "MG", p.ind))
      obr.push_back({"stan", Value(trade::num(s, "MG", "stan"), 3)});
    if (!put(cx_, "OBR", obr, true)) return failed();
    // The batches' failed write marks the posting failed (their result is a cost).
    if (!svc) trade::upd_dsp(cx_, "RW", p.ind, qty, kat_text);
    if (!posting.ok()) return failed();
    component_lines.push_back({{"indeks", Value(p.ind, 0)},
                               {"cenar", Value(cost, 4)},
                               {"cenaz", Value(cost, 4)},
                               {"ilosc", Value(qty, 3)},
                               {"vat", vat},
                               {"status", Value("X")},
                               {"nazwa", name},
                               {"kod_prod", code}});
  }
  const double unit = trade::r4(total / q);
  s.go(entry, "REJ");
  const bool entry_put = put(cx_, "REJ",
                             {{"dokument", Value(doc_text)},
                              {"rodzaj", Value("RW")},
                              {"kontrahent", Value(category, 0)},
                              {"dokument_k", Value(trade::var_text(cx_, "mm_dok"))},
                              {"z_dnia", cx_.vars->get("mm_data_dok")},
                              {"wart_z", Value(total, 2)},
                              {"wart_r", Value(total, 2)},
                              {"wart_s", Value(0.0, 2)},
                              {"wart_t", Value(0.0, 2)},
                              {"waluta", Value(trade::var_text(cx_, "mm_waluta", "PLN"))},
                              {"user", Value(trade::var_text(cx_, "has_user"))},
                              {"uwagi", Value(text("pole_uwagi"))},
                              {"kontr_kat", kat},
                              {"kontr_dt", kdt},
                              {"kontr_nr", knr},
                              {"order_line", Value("JUX")}});
  if (!entry_put) return failed();
  if (trade::is_open(s, "LRW")) {
    const std::string basis = text("pole_dok");
    const bool ok =
        put(cx_, "LRW",
            {{"pozycja", Value(0)},
             {"zlecenie", Value(num("pole_ktr"), 0)},
             {"serwis", Value(0)},
             {"wart_z", Value(total, 2)},
             {"wart_s", Value(0.0, 2)},
             {"magazyn", Value(w)},
             {"system", Value(0)},
             {"firma", Value(0)},
             {"num_ewid", Value(ne, 0)},
             {"data", Value(dt)},
             {"dokument", Value(doc_text)},
             {"dokument_k", Value(trade::var_text(cx_, "mm_dok"))},
             {"kategoria", Value(category, 0)},
             {"rodzaj", Value("RW")},
             {"data_rej", Value(now.date())},
             {"godz_rej", Value(trade::time_of_day(now))},
             {"data_upd", Value(now.date())},
             {"godz_upd", Value(trade::time_of_day(now))},
             {"time_rej", Value(pole_tm_)},
             {"kod_sp", Value(0)},
             {"nr_nadwoz", Value(basis.size() > 1 ? basis.substr(1, 17) : std::string())}},
            true);
    if (!ok) return failed();
  }
  s.flush();
  if (!posting.commit()) return failed();
  for (const trade::Fields& f : component_lines)
    if (s.append_blank("DOK")) s.replace("DOK", f);
  s.go(product_rec, "DOK");
  s.replace("DOK", {{"cenaz", Value(unit, 4)}, {"cenar", Value(unit, 4)}});
  s.flush();
}

}  // namespace qel::stock
