/*
 * Registers the changed rows of ROB as a correction. The form and the rows are checked first; then
 * a document posting is taken, the quantities still open are re-read under it, and a number and a
 * REJ entry are obtained. Each row then goes through the stock posting and into OBR, while the
 * header set and a few local sums collect the totals. Those totals complete the REJ entry and fill
 * a FAKT or DOST header. The view takes the key of the new entry only after the commit has
 * succeeded.
 */
#include "archive/correction_post.h"

#include <map>
#include <vector>

#include "archive/no_filter.h"
#include "archive/pok_dok.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;
using trade::val;

namespace {

// A corrected row of ROB, read once before the posting.
struct Row {
  // Record number in ROB, so that the posting can return to the row it is working on.
  uint32_t rec = 0;
  // The side before the correction. Its quantity has the opposite sign to n_ilosc, so ilosc +
  // n_ilosc is the net change: -10 and 8 give -2.
  double indeks = 0, ilosc = 0, cenar = 0, cenaz = 0, cenas = 0, cenat = 0, vat = 0;
  // The side after the correction; a row taken back completely has n_ilosc 0.
  double n_ilosc = 0, n_cenar = 0, n_cenat = 0, n_vat = 0, mark = 0;
  std::string status, waluta;
};

std::vector<Row> corrected_rows(store::Session& s) {
  std::vector<Row> out;
  s.scan(*s.area("ROB"), [&] {
    // Rows the user left alone get neither a stock posting nor a line in OBR, and an empty result
    // means there is nothing to register.
    if (row_unchanged(s)) return true;
    Row r;
    r.rec = s.recno("ROB");
    r.indeks = num(s, "ROB", "indeks");
    r.ilosc = num(s, "ROB", "ilosc");
    r.cenar = num(s, "ROB", "cenar");
    r.cenaz = num(s, "ROB", "cenaz");
    r.cenas = num(s, "ROB", "cenas");
    r.cenat = num(s, "ROB", "cenat");
    r.vat = num(s, "ROB", "vat");
    r.n_ilosc = num(s, "ROB", "n_ilosc");
    r.n_cenar = num(s, "ROB", "n_cenar");
    r.n_cenat = num(s, "ROB", "n_cenat");
    r.n_vat = num(s, "ROB", "n_vat");
    r.mark = num(s, "ROB", "subkonto");
    r.status = txt(s, "ROB", "status");
    r.waluta = txt(s, "ROB", "waluta");
    out.push_back(r);
    return true;
  });
  return out;
}

Refusal refuse(Context& cx, Refusal why, const std::string& text) {
  cx.dialogs->tell(text, "Nic z tego...", 4);
  return why;
}

// A rate as it is looked up in glob_vat_lista: 8 becomes "08" and 23 stays "23", while a negative
// code is written without padding. The caller searches for a substring, so the fixed two digits
// matter.
std::string rate_code(double vat) {
  if (vat < 0) return trade::int_text(vat);
  std::string t = text::str(vat, 2, 0);
  if (t[0] == ' ') t[0] = '0';
  return t;
}

// The quantity per goods of an entry's lines (both sides of pairs summed).
void add_lines(store::Session& s, double ne, Date dt, DateTime tm, std::map<double, double>& q) {
  // The sums are added to what q already holds, so one map can collect several entries. An entry
  // without lines leaves it unchanged.
  KeepPlace keep(s, "OBR");
  if (!trade::seek_in(s, "OBR", 4, Value(text::str(ne, 6) + text::dtoc(dt) + text::ttoc(tm))))
    return;
  // Order 4 keeps the lines of one entry together, so the first line with another number, date or
  // time ends the walk.
  for (; !s.eof("OBR"); s.skip(1, "OBR")) {
    if (num(s, "OBR", "num_ewid") != ne || val(s, "OBR", "data").date() != dt ||
        val(s, "OBR", "time_rej").datetime() != tm)
      break;
    // A price correction with -5 and 5 adds 0 here and so leaves the returnable quantity as it
    // was.
    q[num(s, "OBR", "indeks")] += num(s, "OBR", "ilosc");
  }
}

// Under the posting's locks: the corrected entry is still there, and no
// goods are taken back beyond what the document and its registered
// corrections (perhaps just made at another station) leave.
bool still_correctable(Context& cx, const DocumentView& v, const std::vector<Row>& rows) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  std::map<double, double> left;
  {
    KeepPlace keep(s, "REJ");
    // A filter on REJ could hide the entry or one of its corrections. The guards end in reverse
    // order, so this one ends before the place is restored.
    NoFilter all(s, "REJ");
    s.refresh_record("REJ");
    if (!trade::seek_in(
            s, "REJ", 2,
            Value(text::str(f.pole_ne, 6) + text::dtoc(f.pole_dt) + text::ttoc(f.pole_tm))))
      return false;
    add_lines(s, f.pole_ne, f.pole_dt, f.pole_tm, left);
    // register_correction writes the time into invoice_nr in this same 14-character form; both
    // must change together, or earlier corrections would no longer be found.
    const std::string nr = text::ttoc14(f.pole_tm);
    if (trade::seek_in(s, "REJ", 3, Value(text::str(f.pole_ne, 6) + text::dtoc(f.pole_dt) + nr))) {
      std::vector<std::pair<Date, DateTime>> done;
      std::vector<double> nes;
      for (; !s.eof("REJ"); s.skip(1, "REJ")) {
        if (num(s, "REJ", "invoice_ne") != f.pole_ne ||
            val(s, "REJ", "invoice_dt").date() != f.pole_dt ||
            text::alltrim(txt(s, "REJ", "invoice_nr")) != nr)
          break;
        nes.push_back(num(s, "REJ", "num_ewid"));
        done.emplace_back(val(s, "REJ", "data").date(), val(s, "REJ", "time_rej").datetime());
      }
      for (size_t i = 0; i < nes.size(); ++i)
        add_lines(s, nes[i], done[i].first, done[i].second, left);
    }
  }
  // Changes are netted per goods before the test, so rows of the same goods are judged together:
  // two rows of -6 against 10 left make -12 and are refused, though each alone would pass.
  std::map<double, double> change;
  for (const Row& r : rows) change[r.indeks] += r.ilosc + r.n_ilosc;
  for (const auto& [ind, c] : change) {
    const double rest = left[ind];
    // Only a reduction is tested, and only where the rest is not already negative. Goods missing
    // from the entry count as 0 left, so reducing them is refused. Rounding to three decimals
    // keeps binary noise around zero from causing a refusal.
    if (c < 0 && rest >= 0 && trade::r3(rest + c) < 0) return false;
  }
  return true;
}

// Called while a line is being built, after its stock posting, so the line records the stock that
// posting left. Goods without a card in MG give 0.
double stock_after(store::Session& s, double ind) {
  KeepPlace keep(s, "MG");
  return trade::seek_index(s, "MG", ind) ? num(s, "MG", "stan") : 0;
}

// A leading "U" in uzup marks a service; goods not found in CN are treated as ordinary goods.
bool is_service(store::Session& s, double ind) {
  KeepPlace keep(s, "CN");
  return trade::seek_index(s, "CN", ind) && text::left(txt(s, "CN", "uzup"), 1) == "U";
}

void refresh_archive(Context& cx) {
  if (!cx.windows) return;
  if (QWidget* w = cx.windows->find("arch_obj"))
    if (auto* g = w->findChild<ui::GridView*>(QStringLiteral("Grid1"))) g->refresh();
}

// The per-rate fields of the entry from a header set's totals.
trade::Fields rate_fields(Context& cx, const std::string& p) {
  // The names are put together from the rate: with prefix "ff_" and rate n, ff_vn goes to vat_n
  // and ff_rn to wart_r_n. The groups 0, zw and np have a value but no tax field.
  trade::Fields f;
  for (int r : trade::kTaxedRates) {
    const std::string n = std::to_string(r);
    f.emplace_back("vat_" + n, Value(trade::var_num(cx, p + "v" + n), 3));
    f.emplace_back("wart_r_" + n, Value(trade::var_num(cx, p + "r" + n), 3));
  }
  for (const char* u : {"0", "zw", "np"})
    f.emplace_back(std::string("wart_r_") + u, Value(trade::var_num(cx, p + "r" + u), 3));
  return f;
}

// Signed totals of quantity times cost (z), cenar (r), cenas (s) and cenat (t); a reduction makes
// them negative.
struct Sums {
  double z = 0, r = 0, s = 0, t = 0;
};

}  // namespace

std::string correction_number_text(double number, int year2, const std::string& series,
                                   const std::string& suffix) {
  // register_correction cuts this text by position when it refills the view: number at 0 to 5,
  // year at 7 and 8, series from 10. A change of layout has to be followed there.
  return trade::number_text_year(number, year2, series, suffix, 6);
}

// REJ must stand on the corrected entry when this is called, because its document number, date and
// currency are read from the current record. The form checks and the question about rates come
// before the posting takes its locks.
Refusal register_correction(Context& cx, DocumentView& v, const CorrectionForm& form) {
  store::Session& s = *cx.session;
  ViewFields& f = v.fields();
  const std::string kind = f.pole_rodz;
  const bool sales = text::left(kind, 1) == "F";
  const std::string mode = f.pole_kor;
  if (text::alltrim(form.reason).empty())
    return refuse(cx, Refusal::Reason, "Wskaż przyczynę korekty...");
  if (kind == "PZ" && (text::alltrim(form.source_no).empty() || form.source_dt.empty()))
    return refuse(cx, Refusal::Source, "Określ cechy dokumentu źródłowego...");
  if (!trade::is_open(s, "ROB")) return Refusal::Nothing;
  const std::vector<Row> rows = corrected_rows(s);
  if (rows.empty())
    return refuse(cx, Refusal::Nothing, "Nie bardzo widzę, żebyś cokolwiek skorygował...");
  // Stored in the view at once, so the remarks remain there even if a later step refuses.
  f.uwagi = form.remarks;
  const std::string lista = trade::var_text(cx, "glob_vat_lista");
  bool rates_ok = true;
  // Only a changed rate or, in sales, a raised price has its rate looked up. An old document whose
  // rate has since left the list can therefore still be reduced without a question.
  for (const Row& r : rows)
    if (r.n_vat != r.vat || (sales && r.n_cenar > r.cenar))
      if (lista.find(rate_code(r.n_vat)) == std::string::npos) rates_ok = false;
  if (!rates_ok && mode == "K" &&
      !cx.dialogs->ask_yes_no(
          "Stawki VAT 'po korekcie' nie są zgodne z listą dopuszczalnych stawek, czy na pewno "
          "wiesz co robisz?!",
          "Błędne stawki VAT..."))
    return Refusal::Rates;

  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  // One reading of the clock serves the entry, its lines and the header. Lines are found again by
  // number, date and time together, so a second reading would separate them from their entry.
  const DateTime now = cx.clock().now();
  const Date today = now.date();
  const std::string godzina = trade::time_of_day(now);
  const std::string suffix = text::alltrim(trade::var_text(cx, "pex_cent_dop"));
  // Sales keep their own kind, while a purchase posts as "PZK" for a storno and "ZWK" for a price
  // correction. The entry itself carries only the first two letters, such as "PZ".
  const std::string post_kind = sales ? kind : (mode == "S" ? "PZK" : "ZWK");
  const std::string entry_kind = text::left(post_kind, 2);
  trade::DocumentPosting posting(cx, "KOR " + entry_kind + " " + trade::int_text(f.pole_ne));
  if (!posting.held()) return Refusal::Lock;
  // This has to follow the taking of the posting: checked earlier, another station could still
  // register a correction between the check and the writing.
  if (!still_correctable(cx, v, rows)) {
    refuse(cx, Refusal::Taken,
           "Ten dokument został w międzyczasie skorygowany na innym stanowisku - otwórz go "
           "ponownie...");
    return Refusal::Taken;
  }

  // Numbering.
  std::string counter = entry_kind;
  // Row 0 is a counter shared by the warehouses. Sales use it unless std_osnum is "T"; purchases
  // always count per warehouse.
  int row = mg;
  if (sales) {
    if (trade::var_text(cx, "std_oskor", "T") == "T") counter = kind + "K";
    row = trade::var_text(cx, "std_osnum", "N") == "T" ? mg : 0;
  } else if (trade::var_text(cx, "std_oskorm", "N") == "T") {
    counter = post_kind;
  }
  const double number = trade::get_fnum(cx, row, counter);
  if (number < 0) {
    posting.fail();
    return Refusal::Lock;
  }
  // Read only after get_fnum, which sets the series for the counter it was asked for.
  std::string series = trade::var_text(cx, "glob_opis");
  if (sales) {
    // The number stays the one from the shared row; the second call is made only for the series of
    // the warehouse's own row, and its number is dropped.
    if (row == 0 && trade::var_num(cx, "std_ext_m2") == 1) {
      trade::get_fnum(cx, mg, counter);
      series = trade::var_text(cx, "glob_opis");
    }
    // This setting overrides either series: warehouse 3 gives "_03".
    if (trade::var_num(cx, "std_ext_m") == 1) series = "_" + data::strzero(mg, 2);
  }
  const int yy = today.year() % 100;
  const std::string dok = correction_number_text(number, yy, text::alltrim(series), suffix);

  // The corrected document's header.
  const std::string hkey = text::str(mg, 2) + text::str(f.pole_ne, 6) + text::dtoc(f.pole_dt);
  double odbiorca = 0, nabywca = 0;
  std::string platnosc, format;
  {
    // The parties and the payment form are taken over from the corrected document's header. If
    // none is found they stay 0 or empty and the registration goes on.
    const char* h = sales ? "FAKT" : "DOST";
    KeepPlace keep(s, h);
    if (trade::seek_in(s, h, 4, Value(hkey))) {
      odbiorca = num(s, h, sales ? "odbiorca" : "dostawca");
      nabywca = sales ? num(s, h, "nabywca") : odbiorca;
      platnosc = txt(s, h, "platnosc");
      if (sales) format = txt(s, h, "format");
    }
  }
  // These three must be read before open_entry, which leaves REJ on the new record.
  const std::string corrected_dok = txt(s, "REJ", "dokument");
  const Value corrected_dt = val(s, "REJ", "data");
  const Value waluta = val(s, "REJ", "waluta");
  // The entry is opened first because its lines need its number; the totals are filled in after
  // the loop. The three invoice_ fields are the link by which still_correctable finds this
  // correction later.
  const double ne = trade::open_entry(cx, "REJ",
                                      {{"data", Value(today)},
                                       {"data_rej", Value(today)},
                                       {"godzina", Value(godzina)},
                                       {"time_rej", Value(now)},
                                       {"invoice_ne", Value(f.pole_ne, 0)},
                                       {"invoice_dt", Value(f.pole_dt)},
                                       {"invoice_nr", Value(text::ttoc14(f.pole_tm))},
                                       {"rodzaj", Value(entry_kind)}});
  if (ne == 0) {
    posting.fail();
    return Refusal::Lock;
  }
  // Kept because the posting of the rows may move REJ.
  const uint32_t entry_rec = s.recno("REJ");

  if (sales)
    trade::init_spr(cx);
  else
    trade::init_mag(cx);
  // The set has to match the prefix read after the loop: "S" fills the ff_ variables and "M" the
  // mm_ ones.
  const std::string set = sales ? "S" : "M";
  trade::set_var(cx, "mm_data", Value(today));
  Sums sum;
  // Writes one side of a row. typ_rek is "1" for the old side of a pair, "2" for the new one and
  // empty for a single line.
  auto line = [&](const Row& r, double q, double price, double cost, double vat, double cenat,
                  const char* typ_rek) {
    trade::Fields l = {{"indeks", Value(r.indeks, 0)},
                       {"cenar", Value(price, 4)},
                       {"ilosc", Value(q, 3)},
                       {"vat", Value(vat, 0)},
                       {"rodzaj", Value(entry_kind)},
                       {"data", Value(today)},
                       {"num_ewid", Value(ne, 0)},
                       {"cenat", Value(cenat, 4)},
                       {"waluta", Value(r.waluta)},
                       {"cenas", Value(r.cenas, 4)},
                       {"cenaz", Value(cost, 4)},
                       {"time_rej", Value(now)},
                       {"stan", Value(stock_after(s, r.indeks), 3)},
                       {"typ_rek", Value(typ_rek)}};
    if (sales) {
      l.emplace_back("subkonto", Value(r.mark, 0));
      l.emplace_back("status", Value(r.status));
    }
    return trade::post_append(cx, "OBR", l);
  };
  auto post = [&](const Row& r, double q, double cz, double cr) {
    // Cleared before each posting, so that the cost read afterwards cannot be left over from the
    // previous side or row.
    trade::set_var(cx, "cen_zak", Value(0.0));
    s.go(r.rec, "ROB");
    const bool ok =
        trade::upd_mg(cx, {post_kind, r.indeks, q, cz, cr, r.cenas, r.cenat, r.waluta, "K1"});
    // A purchase correction's stock at disposal follows the book stock.
    if (ok && post_kind == "PZK" && !is_service(s, r.indeks)) {
      KeepPlace keep(s, "MG");
      if (trade::seek_index(s, "MG", r.indeks))
        trade::post_replace(cx, "MG", {{"stan_dp", Value(num(s, "MG", "stan_dp") + q, 3)}});
    }
    return ok;
  };
  // A failed step only leaves the loop; the test of posting.ok() behind it then ends the
  // registration.
  for (const Row& r : rows) {
    // A price correction is written as a pair in every case. A storno of -10 with nothing
    // remaining gives one line, but -10 with 8 kept gives two.
    const bool pair = mode == "K" || r.n_ilosc != 0;
    double cost;
    if (sales) {
      if (!post(r, r.ilosc, r.cenaz, r.cenar)) break;
      // The cost the stock posting worked out for the old side becomes the cost at which the new
      // side is posted; status "K" carries 0.
      cost = r.status == "K" ? 0 : trade::var_num(cx, "cen_zak");
    } else {
      if (!post(r, r.ilosc, r.cenar, r.cenar)) break;
      cost = r.cenar;
    }
    if (!line(r, r.ilosc, r.cenar, cost, r.vat, r.cenat, pair ? "1" : "")) break;
    if (pair) {
      if (sales) {
        if (!post(r, r.n_ilosc, cost, r.n_cenar)) break;
        cost = r.status == "K" ? 0 : trade::var_num(cx, "cen_zak");
      } else {
        if (!post(r, r.n_ilosc, r.n_cenar, r.n_cenar)) break;
        cost = r.n_cenar;
      }
      if (!line(r, r.n_ilosc, r.n_cenar, cost, r.n_vat, r.n_cenat, "2")) break;
    }
    // A new side with quantity 0 adds nothing, so single lines need no separate case.
    trade::count_vat(cx, r.ilosc, r.cenar, r.vat, set);
    trade::count_vat(cx, r.n_ilosc, r.n_cenar, r.n_vat, set);
    sum.z += cost * (r.ilosc + r.n_ilosc);
    // Each side is valued at its own price: -10 at 5 and 8 at 4 give -18. The sum over cenas takes
    // the net quantity instead, so with cenas 6 the same row gives -12.
    sum.r += r.cenar * r.ilosc + r.n_cenar * r.n_ilosc;
    sum.s += r.cenas * (r.ilosc + r.n_ilosc);
    sum.t += r.cenat * r.ilosc + r.n_cenat * r.n_ilosc;
  }
  // After a failed step the entry's totals and the header are not written.
  if (!posting.ok()) {
    posting.commit();
    return Refusal::Lock;
  }
  const std::string p = sales ? "ff_" : "mm_";
  const double gross = trade::var_num(cx, p + "brutto"), vat = trade::var_num(cx, p + "vat");
  s.go(entry_rec, "REJ");
  trade::Fields e = rate_fields(cx, p);
  const std::string src_no = text::left(text::alltrim(form.source_no), 20);
  // A sales correction refers to the document it corrects, a purchase correction to the number and
  // date typed from the supplier's document.
  for (auto& fv :
       trade::Fields{{"dokument", Value(dok)},
                     {"kontrahent", Value(odbiorca, 0)},
                     {"dokument_k", sales ? Value(text::alltrim(corrected_dok)) : Value(src_no)},
                     {"z_dnia", sales ? corrected_dt : Value(form.source_dt)},
                     {"wart_z", Value(trade::r3(sum.z), 3)},
                     {"wart_r", Value(trade::r3(sum.r), 3)},
                     {"wart_s", Value(trade::r3(sum.s), 3)},
                     {"wart_t", Value(trade::r3(sum.t), 3)},
                     {"waluta", waluta},
                     {"termin", Value(Date())},
                     {"user", Value(trade::var_text(cx, "has_user"))},
                     {"uwagi", Value(form.remarks)}})
    e.push_back(fv);
  trade::post_replace(cx, "REJ", e);
  if (sales) {
    // The caption comes first and the whole is cut at 100 characters, so a long caption shortens
    // the reason.
    const std::string podstawa =
        text::left("dokument źródłowy: " + text::alltrim(v.shape().caption) +
                       " przyczyna: " + text::alltrim(form.reason),
                   100);
    const std::string w = text::upper(text::alltrim(form.currency));
    // The test for a zero rate also protects the divisions below. A gross of -430 at rate 4.3 is
    // stored as -100 in wartosc_t; without a foreign currency the amount is repeated and the rate
    // is 1.
    const bool foreign = !w.empty() && w != "PLN" && w != "ZLP" && form.rate != 0;
    trade::post_append(cx, "FAKT",
                       {{"num_ewid", Value(ne, 0)},
                        {"faktura", Value(number, 0)},
                        {"rok", Value(yy)},
                        {"opis", Value(text::alltrim(series))},
                        {"opis_dod", Value(suffix)},
                        {"data", Value(today)},
                        {"wartosc", Value(gross, 3)},
                        {"wartosc_z", Value(trade::r3(sum.z), 3)},
                        {"wartosc_s", Value(trade::r3(sum.s), 3)},
                        {"odbiorca", Value(odbiorca, 0)},
                        {"nabywca", Value(nabywca, 0)},
                        {"platnik", Value(nabywca, 0)},
                        {"termin", Value(today)},
                        {"platnosc", Value(platnosc)},
                        {"vat", Value(vat, 3)},
                        {"data_rej", Value(today)},
                        {"godzina", Value(godzina)},
                        {"sprzedawca", Value(trade::var_text(cx, "has_user"))},
                        {"format", Value(format)},
                        {"magazyn", Value(mg)},
                        {"rodzaj", Value(text::substr(kind, 1, 1))},
                        {"podstawa", Value(podstawa)},
                        {"status", Value(mode)},
                        {"uwagi", Value(form.remarks)},
                        {"odbiera", Value(form.odbiera)},
                        {"time_rej", Value(now)},
                        {"waluta", Value(foreign ? w : "PLN")},
                        {"kurs_fakt", Value(foreign ? form.rate : 1.0, 6)},
                        {"wartosc_t", Value(foreign ? trade::r2(gross / form.rate) : gross, 3)},
                        {"vat_t", Value(foreign ? trade::r2(vat / form.rate) : vat, 3)}});
    f.podstawa = podstawa;
    f.pole_rekf = s.recno("FAKT");
  } else {
    trade::post_append(cx, "DOST",
                       {{"num_ewid", Value(ne, 0)},
                        {"faktura", Value(number, 0)},
                        {"rok", Value(yy)},
                        {"opis", Value(text::alltrim(series))},
                        {"data", Value(today)},
                        {"opis_dod", Value(suffix)},
                        {"wartosc_z", Value(gross, 3)},
                        {"dostawca", Value(odbiorca, 0)},
                        {"platnosc", Value(platnosc)},
                        {"data_rej", Value(today)},
                        {"godzina", Value(godzina)},
                        {"time_rej", Value(now)},
                        {"magazyn", Value(mg)},
                        {"dokument", Value(src_no)},
                        {"z_dnia", Value(form.source_dt)},
                        {"termin", Value(form.source_dt)}});
    // 0 stands for no FAKT record; the print then does not try to go to one.
    f.pole_rekf = 0;
    // The reason field keeps what was typed: the correction print takes it.
    f.podstawa = form.reason;
  }
  if (!posting.commit()) return Refusal::Lock;
  s.flush();
  s.go(entry_rec, "REJ");
  f.pole_rek = entry_rec;
  f.pole_ne = ne;
  f.pole_dt = today;
  f.pole_tm = now;
  // Positions 6 and 9 are skipped because they only separate the parts.
  f.p_num = text::substr(dok, 0, 6);
  f.p_rok = text::substr(dok, 7, 2);
  f.p_opis = text::substr(dok, 10, 3);
  f.p_dop = suffix;
  f.pole_data = today;
  f.odbiorca = odbiorca;
  f.nabywca = nabywca;
  f.platnosc = platnosc;
  refresh_archive(cx);
  return Refusal::None;
}

}  // namespace qel::archive
