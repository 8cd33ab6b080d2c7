// The production receipt's component issue (StockRegistration, see
// stock_registration.h): before a PW. from production is posted, its
// product's components are issued on an RW at their average cost, added to
// the line table as component lines, and the product's cost becomes their
// cost per produced unit.
//
// Mended against the older rule: the components' stock is checked before
// anything is written (an issue's refusal), a produced quantity of 0 is
// refused, and the issue's per-rate values stay 0 (they are not the
// receipt's). The issue and the receipt are one posting, so a kill between
// them leaves neither.
#include <vector>

#include "data/files.h"
#include "data/open/open_tables.h"
#include "platform/store/area_guard.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "stock/registration/stock_registration.h"
#include "stock/registration/stock_report.h"
#include "trade/posting/batches.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// One row of the product's composition: the component's index and the quantity of it that goes
// into one produced unit.
struct Part {
  double ind = 0, per = 0;
};

// Writes the fields the table has; a sibling's older structure may lack some.
bool put(Context& cx, const char* alias, std::vector<std::pair<std::string, Value>> fields,
         bool append = false) {
  store::Session& s = *cx.session;
  // The list is this function's own copy, so the caller's stays whole. A name the table lacks is
  // dropped without an error, which means a misspelt field would go unnoticed.
  std::erase_if(fields, [&](const auto& f) { return !s.field(alias, f.first); });
  return append ? trade::post_append(cx, alias, fields) : trade::post_replace(cx, alias, fields);
}

// Without a dialog service the message is dropped and the caller goes on, so the outcome must also
// travel in the return value.
void tell(Context& cx, const std::string& text, const std::string& title, int seconds = 0) {
  if (cx.dialogs) cx.dialogs->tell(text, title, seconds);
}

}  // namespace

// Treats the first row of DOK as the product. Refused comes only from the checks ahead of the
// first write, with the user already told; Failed means the posting must be undone. It needs an
// active posting, which issue_components() opens. Stock is issued and priced line by line, and
// only then are the entry's totals and the product's cost known.
StockRegistration::Issue StockRegistration::components() {
  Context& cx = cx_;
  store::Session& s = *cx.session;
  s.go_top("DOK");
  // An empty line table has nothing to issue and counts as success.
  if (s.eof("DOK")) return Issue::Done;
  // Kept because the component rows appended to DOK later move the current record away from the
  // product.
  const uint32_t product_rec = s.recno("DOK");
  const double product = trade::num(s, "DOK", "indeks");
  const double q = trade::num(s, "DOK", "ilosc");
  // The product line's kontr_ fields are copied to the RW entry and to each of its lines. The
  // category also goes as text to the stock check and the batches, and is empty there if the field
  // holds no text.
  const Value kat = trade::val(s, "DOK", "kontr_kat");
  const Value knr = trade::val(s, "DOK", "kontr_nr");
  const Value kdt = trade::val(s, "DOK", "kontr_dt");
  const std::string kat_text = kat.is_text() ? kat.text() : std::string();
  // The unit cost is the total divided by q, so zero has to stop here.
  if (q == 0) {
    tell(cx, "Ilość przyjmowanego produktu nie może być zerowa...", "Nic z tego...", 4);
    return Issue::Refused;
  }
  std::vector<Part> parts;
  // With ZS closed or no rows for the product the list stays empty: the RW entry is still written,
  // with value 0, and the product's cost becomes 0.
  if (trade::is_open(s, "ZS")) {
    store::AreaGuard guard(s);
    // The walk stops at the first row of another product, so it relies on order 1 keeping one
    // product's rows next to each other.
    if (trade::seek_in(s, "ZS", 1, Value(text::str(product, 8))))
      while (!s.eof("ZS") && trade::num(s, "ZS", "indeks") == product) {
        parts.push_back({trade::num(s, "ZS", "indeks_bis"), trade::num(s, "ZS", "ilosc")});
        s.skip(1, "ZS");
      }
  }
  // CNZ is used for the goods cards when it is open, and CN otherwise; the lookups below go
  // through this one choice.
  const char* goods = trade::is_open(s, "CNZ") ? "CNZ" : "CN";
  // Services are recognised by "U" at the start of uzup; they take no stock and cost 0. An index
  // with no card is not a service, so it goes through the stock check.
  auto service = [&](double ind) {
    return trade::seek_index(s, goods, ind) && trade::txt(s, goods, "uzup").starts_with("U");
  };
  // Every component must be there before the issue is written.
  trade::set_var(cx, "error_ktrk", Value(std::string()));
  bool short_of = false;
  // The loop doesn't stop at the first shortage, so every component is checked before the refusal
  // is shown. The quantity needed is per unit times produced: 0.5 for each of 10 units checks 5.
  // error_ktrk was cleared above so that no text from an earlier check is shown.
  for (const Part& p : parts)
    if (!service(p.ind) && !trade::check_kt_one(cx, p.ind, p.per * q, kat_text, "FV"))
      short_of = true;
  if (short_of) {
    refuse_stock(cx, trade::var_text(cx, "error_ktrk"), false);
    return Issue::Refused;
  }
  const int w = d_.mg;
  const Date dt = d_.dt;
  // A negative number means none could be obtained, and nothing may be posted without one.
  const double number = trade::get_fnum(cx, w, "RW");
  if (number < 0) return Issue::Failed;
  const std::string series = trade::stock_series(trade::var_text(cx, "glob_opis"), w);
  const std::string doc_text =
      trade::number_text(number, dt, series, trade::var_text(cx, "pex_cent_dop"));
  const DateTime now = cx.clock().now();
  // The entry is opened before its lines because each OBR line stores its number, ne. Its values
  // are filled in after the loop, once the costs are known. A result of 0 means it couldn't be
  // opened.
  const double ne = trade::open_entry(cx, "REJ",
                                      {{"data", Value(dt)},
                                       {"data_rej", Value(now.date())},
                                       {"godzina", Value(trade::time_of_day(now))},
                                       {"time_rej", Value(d_.tm)}});
  if (ne == 0) return Issue::Failed;
  const uint32_t entry = s.recno("REJ");
  std::vector<trade::Fields> component_lines;  // written to DOK once issued
  // Stands as the contractor in REJ and OBR and as the category in LRW; 8000 when std_rw_pr is
  // unset.
  const double category = trade::var_num(cx, "std_rw_pr", 8000);
  double total = 0;
  int lp = 0;
  for (const Part& p : parts) {
    const double qty = p.per * q;
    const bool svc = service(p.ind);
    const bool has = trade::seek_index(s, goods, p.ind);
    // A component without a card is still issued, with VAT 0 and a blank name and code.
    const Value vat = has ? trade::val(s, goods, "vat") : Value(0.0, 0);
    const Value name = has ? trade::val(s, goods, "nazwa") : Value(std::string());
    const Value code = has ? trade::val(s, goods, "kod_prod") : Value(std::string());
    double cost = 0;
    if (!svc) {
      // upd_mg hands the cost back through cen_zak. Zeroing it first keeps the previous
      // component's cost from being taken for this one.
      trade::set_var(cx, "cen_zak", Value(0.0));
      if (!trade::upd_mg(cx, trade::MgLine{"RW.", p.ind, qty, 0, 0, 0, 0, "PLN", "F"}))
        return Issue::Failed;
      cost = trade::var_num(cx, "cen_zak");
    }
    // Summed unrounded; a service adds nothing because its cost stayed 0.
    total += cost * qty;
    std::vector<std::pair<std::string, Value>> obr = {{"indeks", Value(p.ind, 0)},
                                                      {"ilosc", Value(qty, 3)},
                                                      {"vat", vat},
                                                      {"rodzaj", Value("RW")},
                                                      {"data", Value(dt)},
                                                      {"num_ewid", Value(ne, 0)},
                                                      {"time_rej", Value(d_.tm)},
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
    // Read after upd_mg has run, so the line records the stock as this issue leaves it. Services
    // have no stock and get no stan.
    if (!svc && trade::seek_index(s, "MG", p.ind))
      obr.push_back({"stan", Value(trade::num(s, "MG", "stan"), 3)});
    if (!put(cx, "OBR", obr, true)) return Issue::Failed;
    // The batches' failed write marks the posting failed (their result is a cost).
    if (!svc) trade::upd_dsp(cx, "RW", p.ind, qty, kat_text);
    if (!trade::active_posting(cx)->ok()) return Issue::Failed;
    // Held back until all components are issued, since DOK still has the product's row to update.
    // Status "X" marks these rows as components, and the print of a production receipt sorts by
    // it.
    component_lines.push_back({{"indeks", Value(p.ind, 0)},
                               {"cenar", Value(cost, 4)},
                               {"cenaz", Value(cost, 4)},
                               {"ilosc", Value(qty, 3)},
                               {"vat", vat},
                               {"status", Value("X")},
                               {"nazwa", name},
                               {"kod_prod", code}});
  }
  // Example: 4 units, each taking 2 of a part at 3.50 and 0.5 of a part at 10.00. The quantities
  // are 8 and 2, the total is 28 + 20 = 48, and the unit cost is 48 / 4 = 12.
  const double unit = trade::r4(total / q);
  // Returns to the entry opened above, as the work in the loop may have moved REJ; the replace
  // below writes to the current record.
  s.go(entry, "REJ");
  const bool entry_put = put(cx, "REJ",
                             {{"dokument", Value(doc_text)},
                              {"rodzaj", Value("RW")},
                              {"kontrahent", Value(category, 0)},
                              {"dokument_k", Value(trade::var_text(cx, "mm_dok"))},
                              {"z_dnia", cx.vars->get("mm_data_dok")},
                              {"wart_z", Value(total, 2)},
                              {"wart_r", Value(total, 2)},
                              {"wart_s", Value(0.0, 2)},
                              {"wart_t", Value(0.0, 2)},
                              {"waluta", Value(trade::var_text(cx, "mm_waluta", "PLN"))},
                              {"user", Value(trade::var_text(cx, "has_user"))},
                              {"uwagi", Value(d_.uwagi)},
                              {"kontr_kat", kat},
                              {"kontr_dt", kdt},
                              {"kontr_nr", knr},
                              {"order_line", Value("JUX")}});
  if (!entry_put) return Issue::Failed;
  // LRW is optional: when it isn't open the issue goes on without it, but once it is open a failed
  // write fails the whole posting.
  if (trade::is_open(s, "LRW")) {
    // nr_nadwoz takes up to 17 characters of the document text from the second one on: "/ABC123"
    // gives "ABC123". The size test matters, as substr(1) on an empty string would throw.
    const std::string& basis = d_.dok;
    const bool ok =
        put(cx, "LRW",
            {{"pozycja", Value(0)},
             {"zlecenie", Value(d_.ktr, 0)},
             {"serwis", Value(0)},
             {"wart_z", Value(total, 2)},
             {"wart_s", Value(0.0, 2)},
             {"magazyn", Value(w)},
             {"system", Value(0)},
             {"firma", Value(0)},
             {"num_ewid", Value(ne, 0)},
             {"data", Value(dt)},
             {"dokument", Value(doc_text)},
             {"dokument_k", Value(trade::var_text(cx, "mm_dok"))},
             {"kategoria", Value(category, 0)},
             {"rodzaj", Value("RW")},
             {"data_rej", Value(now.date())},
             {"godz_rej", Value(trade::time_of_day(now))},
             {"data_upd", Value(now.date())},
             {"godz_upd", Value(trade::time_of_day(now))},
             {"time_rej", Value(d_.tm)},
             {"kod_sp", Value(0)},
             {"nr_nadwoz", Value(basis.size() > 1 ? basis.substr(1, 17) : std::string())}},
            true);
    if (!ok) return Issue::Failed;
  }
  // The line table is journaled with the rest: an undone issue leaves the
  // document as it was, without component lines. Written out at once: the
  // workstation holds it exclusively and keeps appends in memory, which a
  // killed station would leave as a damaged table.
  for (const trade::Fields& f : component_lines)
    if (!put(cx, "DOK", f, true)) return Issue::Failed;
  // The appends left DOK on the last component, and without this step the unit cost would land on
  // that row.
  s.go(product_rec, "DOK");
  if (!put(cx, "DOK", {{"cenaz", Value(unit, 4)}, {"cenar", Value(unit, 4)}})) return Issue::Failed;
  // Comes after the cost update so that both the new rows and the product's price are written out.
  if (store::WorkArea* dok = s.area(s.area_of("DOK"))) {
    if (dok->indexes) dok->indexes->flush();
    dok->table->flush();
  }
  // A last look at the posting catches a write that failed without its result being tested above.
  return trade::active_posting(cx)->ok() ? Issue::Done : Issue::Failed;
}

// Opens the document's warehouse d_.mg, issues the components as one posting and then reopens
// warehouse back. Returns true only when the posting was committed, so the caller can go on to the
// receipt.
bool StockRegistration::issue_components(int back) {
  store::Session& s = *cx_.session;
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Inicjowanie magazynu, czekaj...");
  // DOK is checked as well as the result, because components() works on it without testing that it
  // is open.
  const bool ok = data::open_mag(cx_, d_.mg, true);
  wait.close();
  if (!ok || !s.area("DOK")) {
    tell(cx_, "Uruchom program ponownie...",
         "Błąd otwarcia danych... " + trade::var_text(cx_, "glob_file"));
    return false;
  }
  bool done = false;
  {
    // The block sets the posting's lifetime: it ends before the final flush and before another
    // warehouse is opened. The kind, warehouse, date and milliseconds together name the posting.
    trade::DocumentPosting posting(cx_, "RW " + std::to_string(d_.mg) + " " + d_.tm.date().dtos() +
                                            " " + std::to_string(d_.tm.msecs()));
    if (!posting.held()) return false;
    const Issue end = components();
    // No message here, as components() has already told the user why.
    if (end == Issue::Refused) return false;  // nothing written
    // A failed posting still passes through commit() below, whose result in done decides both the
    // message and the return value.
    if (end == Issue::Failed) posting.fail();
    s.flush();
    done = posting.commit();
  }
  if (!done)
    tell(cx_,
         "Rejestracja dokumentu nie powiodła się, dokument pozostaje w przygotowaniu - spróbuj "
         "ponownie...",
         "Nic z tego...", 4);
  s.flush();
  // Skipped when the document's warehouse is the one to return to. A failure to reopen is reported
  // but doesn't change done, since the outcome of the posting is already settled.
  if (back != d_.mg && !data::open_mag(cx_, back, true))
    tell(cx_, "Uruchom program ponownie...",
         "Błąd otwarcia danych... " + trade::var_text(cx_, "glob_file"));
  return done;
}

}  // namespace qel::stock
