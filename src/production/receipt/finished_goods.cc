/*
 * Prepares and posts the receipt of finished goods from a production operation. load_receipt
 * gathers what the form shows; register_receipt checks the form, asks for confirmation, opens the
 * warehouse, locks the operation and counts again what may be received. It then writes the
 * warehouse side (REJ, MG, OBR, DSP) within one DocumentPosting, and after its commit the
 * production side (LRW, ZLO, REZ). The entry number and document text made in the first part tie
 * the second to it, and the operation's lock spans both.
 */
#include "production/receipt/finished_goods.h"

#include <algorithm>

#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "production/database/jux_tables.h"
#include "shell/lib/text.h"
#include "trade/documents/prices.h"
#include "trade/documents/production_costing.h"
#include "trade/posting/card_values.h"
#include "trade/posting/kit_rows.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;
using trade::txt;

// Keys are joined from parts of fixed width, so each number is right-aligned in 6 places: 12
// becomes four blanks and "12". An unpadded part would shift those after it.
std::string key6(double v) {
  return text::str(v, 6);
}

void tell(Context& cx, const std::string& text, const std::string& title) {
  if (cx.dialogs) cx.dialogs->tell(text, title, 4);
}

// The fields of `f` that the table of `alias` has: the production system's
// tables are read by field name.
store::Fields present(store::Session& s, const char* alias, store::Fields f) {
  store::WorkArea* wa = s.area(alias);
  if (!wa) return {};
  // A name the table lacks is dropped without a message, so a misspelt field is simply not
  // written.
  std::erase_if(f, [&](const auto& p) { return wa->table->field_index(p.first) < 0; });
  return f;
}

bool append_row(Context& cx, const char* alias, const store::Fields& f) {
  store::Session& s = *cx.session;
  s.select(alias);
  return jux_append(cx, alias, present(s, alias, f));
}

// What the operation may still receive: round(max(min(A, P - R), 0), 2).
double ready_of(Context& cx, double zl, double op, double ind, double planned, double received) {
  // With 7.5 ready by the materials, 10 planned and 4 received, the result is min(7.5, 6) = 6.
  // With 12 received the remainder is -2, and the result is 0.
  return trade::r2(
      std::max(std::min(trade::count_gotowe(cx, zl, op, ind), planned - received), 0.0));
}

// The need q x u of each component onto its lines, lower warehouses first.
void consume(Context& cx, double zl, double op, double product, double q) {
  // Each line is filled up to what was issued on it (gotowe + realizacja) and the rest passes on.
  // For q = 2 and 3 per piece the need is 6: a first line with 5 issued and 1 used would reach 7,
  // so it is set to 5 and 2 go to the next. The last line takes whatever remains, even beyond its
  // issued quantity.
  store::Session& s = *cx.session;
  for (const trade::KitRow& row : trade::kit_rows(s, product)) {
    if (row.qty <= 0) continue;
    double need = q * row.qty;
    // This key begins with the operation and then the order, the reverse of ZLO's key. A component
    // without any line is passed over.
    if (!trade::seek_in(s, "REZ", 1, Value(key6(op) + key6(zl) + text::str(row.ind, 8)))) continue;
    while (!s.eof("REZ")) {
      trade::RecordLock lock(s, "REZ");
      // Read again after the lock, so the sums start from the values now stored and not from a
      // buffered copy.
      s.refresh_record("REZ");
      const double issued = num(s, "REZ", "gotowe") + num(s, "REZ", "realizacja");
      const double wydano = num(s, "REZ", "wydano") + need;
      const uint32_t here = s.recno("REZ");
      // Steps forward only to see whether another line of the same operation, order and component
      // follows, then returns to the line being filled. The answer decides if an excess can be
      // passed on.
      s.skip(1, "REZ");
      const bool next = !s.eof("REZ") && num(s, "REZ", "pozycja") == op &&
                        num(s, "REZ", "zlecenie") == zl && num(s, "REZ", "indeks") == row.ind;
      s.go(here, "REZ");
      if (wydano > issued && next) {
        jux_replace(cx, "REZ", {{"wydano", Value(issued)}});
        need = wydano - issued;
        s.skip(1, "REZ");
        continue;
      }
      jux_replace(cx, "REZ", {{"wydano", Value(wydano)}});
      break;
    }
  }
}

}  // namespace

// Operation 12 of order 345 gives "000012/JUX/000345".
std::string receipt_basis(double pozycja, double zlecenie) {
  return data::strzero(pozycja, 6) + "/JUX/" + data::strzero(zlecenie, 6);
}

// The number is padded with blanks and the year with a zero: number 12 in year 5 begins with three
// blanks and "12/05/", followed by the warehouse's series and the suffix.
std::string receipt_number_text(double number, int year2, const std::string& series, int mg,
                                const std::string& suffix) {
  return text::str(number, 5) + "/" + data::strzero(year2, 2) + "/" +
         trade::stock_series(series, mg) + shell::lib::fk_dop(suffix);
}

// Writes nothing. A row that is not found leaves its part of the view at the defaults, and later
// steps go on with those.
ReceiptView load_receipt(Context& cx, double zl, double op) {
  ReceiptView v;
  v.zlecenie = zl;
  v.pozycja = op;
  v.magazyn = trade::var_num(cx, "mag_akt", 1);
  v.basis = receipt_basis(op, zl);
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (trade::seek_in(s, "ZLC", 2, Value(key6(zl)))) v.kontrahent = num(s, "ZLC", "kontrahent");
  if (trade::seek_in(s, "ODB", 1, Value(key6(v.kontrahent)))) {
    v.odb1 = text::rtrim(txt(s, "ODB", "nazwa_1"));
    v.odb2 = text::rtrim(txt(s, "ODB", "nazwa_2"));
  }
  if (trade::seek_in(s, "ZLO", 1, Value(key6(zl) + key6(op)))) {
    v.title = text::left(text::alltrim(txt(s, "ZLO", "opis")), 250);
    const Value d = trade::val(s, "ZLO", "data");
    if (d.is_date()) v.op_date = d.date();
    v.planned = num(s, "ZLO", "ilosc");
    v.indeks = num(s, "ZLO", "indeks");
    v.received = trade::r2(num(s, "ZLO", "gotowe"));
  }
  // pok_wyrob
  std::string name, code;
  // The name and code stay empty when the product has no card in CNZ; the info line then shows the
  // index alone in its brackets.
  if (trade::seek_index(s, "CNZ", v.indeks)) {
    name = text::alltrim(txt(s, "CNZ", "nazwa"));
    code = text::alltrim(txt(s, "CNZ", "kod_prod"));
  }
  v.info = "[" + trade::int_text(v.indeks) + "] - " + name + " " + code;
  v.ready = ready_of(cx, zl, op, v.indeks, v.planned, v.received);
  // The quantity proposed to the user, never below zero nor above what remains of the plan.
  v.akt = trade::r2(std::max(std::min(v.planned - v.received, v.ready), 0.0));
  v.cena = trade::count_cena(cx, zl, op);
  // Sought again after the counts, so that CNZ stands on the product's card on return even if they
  // moved it.
  trade::seek_index(s, "CNZ", v.indeks);
  return v;
}

// The checks that need no table come first, then the question, and only then is a warehouse
// opened. Each refusal has its own result, and those before the posting leave the stock tables
// unwritten.
ReceiptResult register_receipt(Context& cx, const ReceiptForm& f) {
  const double q = f.ilosc, c = f.cena;
  if (q <= 0) {
    tell(cx, "Podaj rozsądną ilość wyrobów gotowych do przyjęcia...", "Nic z tego...");
    return ReceiptResult::BadQuantity;
  }
  if (f.kategoria == 0) {
    tell(cx, "Określ kategorię dokumentu PW...", "Nic z tego...");
    return ReceiptResult::NoCategory;
  }
  // Without a dialog service nobody can confirm, so the receipt counts as declined. This also lets
  // the notice below use the service without another test.
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz przyjąć na stan wyrób gotowy w ilości: " +
                                  text::alltrim(text::str(q, 16, 2)),
                              f.product_text))
    return ReceiptResult::Declined;
  const int w = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  bool opened;
  {
    // The notice lives for this block only, so it is gone before a message about a failed opening
    // appears.
    ui::Notice wait =
        cx.dialogs->notice("Inicjowanie magazynu numer: " + std::to_string(w) + ", czekaj...");
    opened = data::open_mag(cx, w, true);
  }
  if (!opened) {
    tell(cx, "Niestety musisz powtórzyć rejestrację...",
         "Nie zdołałem otworzyć magazynu... " + trade::var_text(cx, "glob_file") +
             " magazyn: " + text::str(w, 2));
    return ReceiptResult::WarehouseFailed;
  }
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!ensure_jux_tables(cx)) return ReceiptResult::Failed;
  // The product comes from the operation's row and not from the form. If the row is missing it
  // stays 0.
  double product = 0;
  if (trade::seek_in(s, "ZLO", 1, Value(key6(f.zlecenie) + key6(f.pozycja))))
    product = num(s, "ZLO", "indeks");
  if (!trade::seek_index(s, "CN", product) || txt(s, "CN", "zestaw") != "Z" ||
      txt(s, "CN", "typ_zest") != "P") {
    tell(cx, "Produkt musi mieć status 'zestaw' typu 'produkcja' - zmień na karcie towaru...",
         "Drobny błąd...");
    return ReceiptResult::NotProductKit;
  }
  // The operation and its materials re-read under the operation's lock.
  if (!trade::seek_in(s, "ZLO", 1, Value(key6(f.zlecenie) + key6(f.pozycja))))
    return ReceiptResult::Failed;
  // Held until the method returns. The row is refreshed under it before counting, so two stations
  // cannot both pass the quantity check on the same remainder.
  trade::RecordLock op_lock(s, "ZLO");
  if (!op_lock.held()) return ReceiptResult::Failed;
  s.refresh_record("ZLO");
  // Kept so that ZLO can be put back on this row after the posting.
  const uint32_t op_rec = s.recno("ZLO");
  const double ready = ready_of(cx, f.zlecenie, f.pozycja, product, num(s, "ZLO", "ilosc"),
                                trade::r2(num(s, "ZLO", "gotowe")));
  // Compared with the fresh count, not with the figure the form was loaded with: if 5 were ready
  // then and another receipt took 2, a request for 5 is refused.
  if (q > ready) {
    tell(cx,
         "Wydane materiały pozwalają już przyjąć tylko: " + text::alltrim(text::str(ready, 16, 2)) +
             " - sprawdź ilość i powtórz rejestrację...",
         "Nic z tego...");
    return ReceiptResult::TooMuch;
  }
  // The clock is read once, so the rows written below agree on date and time.
  const DateTime now = cx.clock().now();
  const Date today = now.date();
  const std::string godzina = trade::time_of_day(now);
  std::string dokument;
  double ne = 0, cenas = 0, stan = 0;
  {
    trade::DocumentPosting posting(cx, "PW " + trade::int_text(product) + " " + today.dtos() + " " +
                                           std::to_string(now.msecs()));
    if (!posting.held()) return ReceiptResult::Failed;
    const double n = trade::get_fnum(cx, w, "PW");
    if (n < 0) return ReceiptResult::Failed;
    dokument = receipt_number_text(n, today.year() % 100, trade::var_text(cx, "glob_opis"), w,
                                   trade::var_text(cx, "pex_cent_dop"));
    {
      // The retail value is priced for no customer; the chosen category stays in glob_odb.
      const Value odb = cx.vars->get("glob_odb");
      trade::set_var(cx, "glob_odb", Value(0));
      cenas = text::val(trade::test_cena(cx, product, "D"));
      trade::set_var(cx, "glob_odb", odb);
    }
    const std::string basis = receipt_basis(f.pozycja, f.zlecenie);
    // The entry's number ne goes into the OBR, DSP and LRW rows as their link to it. For q = 3, c
    // = 10 and cenas = 15 the values are wart_r 30, wart_z 30 and wart_s 45.
    ne = trade::open_entry(cx, "REJ",
                           {{"data", Value(today)},
                            {"data_rej", Value(today)},
                            {"godzina", Value(godzina)},
                            {"time_rej", Value(now)},
                            {"rodzaj", Value("PW")},
                            {"kontrahent", Value(f.kategoria, 0)},
                            {"dokument", Value(dokument)},
                            {"dokument_k", Value(basis)},
                            {"z_dnia", Value(trade::val(s, "ZLO", "data"))},
                            {"user", Value(trade::var_text(cx, "has_user"))},
                            {"status", Value("S")},
                            {"wart_r", Value(q * c)},
                            {"wart_z", Value(q * c)},
                            {"wart_s", Value(q * cenas)}});
    // From here on a failed step calls posting.fail() before leaving, so the posting is marked as
    // failed when it is destroyed.
    if (ne <= 0) {
      posting.fail();
      return ReceiptResult::Failed;
    }
    // A product new to this warehouse has no MG row yet and gets one holding just its index, to
    // which the receipt is then added.
    if (!trade::seek_index(s, "MG", product) &&
        !trade::post_append(cx, "MG", {{"indeks", Value(product, 0)}})) {
      posting.fail();
      return ReceiptResult::Failed;
    }
    s.refresh_record("MG");
    trade::CardValues k(s);
    // Quantities grow by q and values by q times c, while cenaz is replaced by this receipt's
    // price. The stock after the addition, 8 for 5 on hand and 3 received, is kept for the
    // movement row.
    k.add_all({"stan", "stan_dp", "prm", "prr"}, q);
    k.add_all({"stan_wz", "prm_wz", "prr_wz"}, q * c);
    k.set("cenaz", c);
    trade::post_replace(cx, "MG", k.fields());
    stan = k["stan"];
    // The movement row. Its time is cut to the first five characters, and the serial to 15 here
    // against 20 in DSP.
    trade::post_append(cx, "OBR",
                       {{"rodzaj", Value("PW")},
                        {"num_ewid", Value(ne, 0)},
                        {"time_rej", Value(now)},
                        {"indeks", Value(product, 0)},
                        {"ilosc", Value(q)},
                        {"cenaz", Value(c)},
                        {"cenar", Value(c)},
                        {"cenas", Value(cenas)},
                        {"data", Value(today)},
                        {"godzina", Value(godzina.substr(0, 5))},
                        {"stan", Value(stan)},
                        {"kontrahent", Value(f.kategoria, 0)},
                        {"batch_nr", Value(text::left(f.serial, 15))},
                        {"wg_zam_d", Value(trade::val(s, "ZLO", "data"))},
                        {"wg_zam", Value(basis)}});
    // The received batch: what came in and what is left of it both start at q.
    trade::post_append(cx, "DSP",
                       {{"indeks", Value(product, 0)},
                        {"num_ewid", Value(ne, 0)},
                        {"data", Value(today)},
                        {"time_rej", Value(now)},
                        {"z_dnia", Value(trade::val(s, "ZLO", "data"))},
                        {"dostawca", Value(0)},
                        {"cenaz", Value(c)},
                        {"weszlo", Value(q)},
                        {"stan", Value(q)},
                        {"seria", Value(text::left(f.serial, 20))},
                        {"kontr_kat", Value(f.kontr)},
                        {"kontr_nr", Value(f.knot_nr, 0)},
                        {"kontr_dt", Value(f.knot_dt)}});
    s.flush();
    // The production tables are written only after this succeeds, so a failed commit leaves the
    // operation's received quantity and its materials as they were.
    if (!posting.commit()) return ReceiptResult::Failed;
  }
  // The production system's side, still under the operation's lock.
  append_row(cx, "LRW",
             {{"pozycja", Value(f.pozycja, 0)},
              {"zlecenie", Value(f.zlecenie, 0)},
              {"wart_z", Value(q * c)},
              {"wart_s", Value(q * cenas)},
              {"magazyn", Value(w)},
              {"system", Value(0)},
              {"firma", Value(0)},
              {"num_ewid", Value(ne, 0)},
              {"data", Value(today)},
              {"time_rej", Value(now)},
              {"dokument", Value(dokument)},
              {"dokument_k", Value(receipt_basis(f.pozycja, f.zlecenie))},
              {"kategoria", Value(f.kategoria, 0)},
              {"rodzaj", Value("PW")},
              {"data_rej", Value(today)},
              {"godz_rej", Value(godzina)},
              {"data_upd", Value(today)},
              {"godz_upd", Value(godzina)},
              {"user_rej", Value(trade::var_text(cx, "has_user"))}});
  // The steps between may have moved ZLO, and the sums below must be added to the locked row.
  s.go(op_rec, "ZLO");
  jux_replace(cx, "ZLO",
              {{"suma_pw", Value(num(s, "ZLO", "suma_pw") + q * c)},
               {"gotowe", Value(num(s, "ZLO", "gotowe") + q)}});
  // Charges the materials for the quantity received, so it runs only once the receipt itself is
  // posted.
  consume(cx, f.zlecenie, f.pozycja, product, q);
  s.flush();
  return ReceiptResult::Registered;
}

}  // namespace qel::production
