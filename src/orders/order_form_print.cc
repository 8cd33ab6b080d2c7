/*
 * Stores the print window's choices on the current order, sets the variables the printout reads
 * and builds the cursor DOK_DR with its rows. open_order_print fills the form from the header
 * under the pointer of ZMA_O, and choose_form keeps the two boxes in step with the chosen form.
 * print_order_form goes through prepare_order_form, which runs store_order, header_values and
 * print_rows in that order, and then writes a PDF or prints. The steps hand data on through work
 * areas and variables, so ZMA_O has to stay on its order from start to end.
 */
#include "orders/order_form_print.h"

#include <vector>

#include "orders/order_tables.h"
#include "orders/printout.h"
#include "platform/core/context.h"
#include "platform/report/pdf_output.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/documents/prices.h"
#include "trade/documents/print_choice.h"
#include "trade/posting/order_identity.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::set_var;
using trade::txt;
using trade::val;

namespace {

constexpr const char* kHead = "ZMA_O";
constexpr const char* kCopy = "RZMP_O";
constexpr const char* kLines = "ZMP_O";

bool order_current(store::Session& s) {
  return trade::is_open(s, kHead) && !s.eof(kHead);
}

// Steps that store: remarks, dates and the offer mark on the order and its lines.
void store_order(Context& cx, const OrderPrintForm& f) {
  store::Session& s = *cx.session;
  // Without a current order nothing is stored, yet the print goes on with the date and remarks of
  // the form.
  if (!order_current(s)) return;
  const uint32_t rec = s.recno(kHead);
  s.replace(
      kHead,
      {{"info", Value(f.uwagi)}, {"termin", Value(f.termin)}, {"data_rez", Value(f.data_rez)}});
  // Number, date and hour together identify the order's lines, so they are read while the header
  // is still under the pointer.
  const double ne = num(s, kHead, "num_ewid");
  const Date dt = val(s, kHead, "data").date();
  const std::string godz = txt(s, kHead, "godzina");
  // A ticked lock writes "O". An unticked one turns only "O" into "S" and leaves other types
  // alone; header and lines are each judged by their own typ_zam.
  auto mark = [&](const char* alias) {
    const std::string was = txt(s, alias, "typ_zam");
    if (f.blokuj)
      s.replace(alias, {{"typ_zam", Value("O")}});
    else if (was == "O")
      s.replace(alias, {{"typ_zam", Value("S")}});
  };
  mark(kHead);
  if (trade::is_open(s, kLines)) {
    trade::AreaGuard guard(cx);
    // The record numbers are gathered before the first write, so marking a line cannot change
    // which lines are visited.
    for (uint32_t r : trade::order_line_records(cx, kLines, ne, dt, godz)) {
      s.go(r, kLines);
      mark(kLines);
    }
  }
  s.flush();
  // header_values reads ZMA_O next and needs the same order under the pointer.
  s.go(rec, kHead);
}

std::string priority_text(const std::string& p) {
  if (p == "S") return "S (n)";
  if (p == "P") return "P (v)";
  if (p == "E") return "E (e)";
  return p;
}

void header_values(Context& cx, const OrderPrintForm& f) {
  store::Session& s = *cx.session;
  const bool cur = order_current(s);
  // With no order these give 0 and empty text, so the variables are still set and keep nothing of
  // an earlier print.
  auto n = [&](const char* name) { return cur ? num(s, kHead, name) : 0.0; };
  auto t = [&](const char* name) { return cur ? txt(s, kHead, name) : std::string(); };
  set_var(cx, "zz_numer", Value(n("zamowienie"), 0));
  set_var(cx, "zz_rok", Value(n("rok"), 0));
  set_var(cx, "zz_data", Value(cur ? val(s, kHead, "data").date() : f.data));
  set_var(cx, "zz_opis", Value(t("opis")));
  set_var(cx, "zz_id", Value(n("num_ewid"), 0));
  set_var(cx, "wal_r", Value(currency_or_pln(text::alltrim(t("waluta_r")))));
  set_var(cx, "zz_ter", Value(text::dtoc(f.termin)));
  set_var(cx, "zz_rez", Value(text::dtoc(f.data_rez)));
  set_var(cx, "zz_uwag1", Value(t("info_1")));
  set_var(cx, "zz_uwag2", Value(t("info_2")));
  set_var(cx, "zz_uwag3", Value(t("info_3")));
  set_var(cx, "zz_uwag4", Value(""));
  set_var(cx, "zz_uwag5", Value(t("nr_vin")));
  set_var(cx, "zz_uwag6", Value(text::alltrim(t("osoba")) + "  " + text::alltrim(t("tel_osoba"))));
  set_var(cx, "zz_pds", Value(f.wedlug));
  set_var(cx, "zz_prio", Value(priority_text(t("priorytet"))));
  set_var(cx, "zam_tyt", Value(form_title(f.jako, n("zamowienie"), n("rok"), t("opis"))));
  // store_order has already written the remarks, so the print shows them as the table holds them.
  set_var(cx, "ops_uw", Value(cur ? txt(s, kHead, "info") : f.uwagi));
  std::string odb;
  std::string nip;
  {
    trade::AreaGuard guard(cx);
    // A customer that is not found, or a closed ODB, leaves name and nip empty and does not stop
    // the print.
    if (trade::is_open(s, "ODB") &&
        trade::seek_in(s, "ODB", 1, Value(text::str(f.kontrahent, 6)))) {
      auto o = [&](const char* name) { return text::alltrim(txt(s, "ODB", name)); };
      odb = o("nazwa_1") + "\n" + o("nazwa_2") + "\n" + o("nazwa_3") + " " + o("nazwa_4");
      nip = txt(s, "ODB", "nip");
    }
  }
  set_var(cx, "ops_odb", Value(odb));
  // Customer 123 prints as [000123].
  set_var(cx, "ops_kod", Value("[" + text::pad_left(trade::int_text(f.kontrahent), 6, '0') + "]"));
  set_var(cx, "ops_nip", Value(nip));
}

// DOK_DR from RZMP_O, RZMP_O left as it was; the totals over every row.
bool print_rows(Context& cx, const OrderPrintForm& f) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  // A DOK_DR left open by an earlier prepare or PDF print is closed first, as the cursor is made
  // anew under that name.
  if (const int a = s.area_of("DOK_DR")) s.close(a);
  if (!trade::is_open(s, kCopy)) return false;
  const store::Structure fields = s.area(s.area_of(kCopy))->table->fields();
  std::vector<trade::Fields> rows;
  s.scan(*s.area(s.area_of(kCopy)), [&] {
    trade::Fields row;
    for (const store::FieldDef& fd : fields)
      if (auto v = s.field(kCopy, fd.name)) row.emplace_back(fd.name, *v);
    rows.push_back(std::move(row));
    return true;
  });
  // The lookups below move CN, so its record is put back after the loop; 0 means there is nothing
  // to restore.
  const uint32_t cn_rec = trade::is_open(s, "CN") && !s.eof("CN") ? s.recno("CN") : 0;
  double netto = 0, brutto = 0;
  std::vector<trade::Fields> printed;
  for (trade::Fields& row : rows) {
    // Finds a field of the row whatever the case of its name and appends an empty one when it is
    // missing. Use the reference at once, because a later call may append to the same row.
    auto get = [&](const char* name) -> Value& {
      for (auto& [n, v] : row)
        if (text::lower(n) == name) return v;
      row.emplace_back(name, Value());
      return row.back().second;
    };
    const double ind = get("indeks").number();
    std::string lokal;
    if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind))
      lokal = text::alltrim(txt(s, "MG", "lokal"));
    const bool card = trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind);
    get("komentarz") = Value(lokal + " " + text::rtrim(get("komentarz").text()));
    get("dostawca") = Value(card ? num(s, "CN", "dostawca") : 0.0, 0);
    // A line without a positive price takes the card's price, or 0 without a card, before its
    // value enters the totals.
    if (get("cenar").number() <= 0) {
      const double d = card ? text::val(trade::test_cena(cx, ind, "D")) : 0;
      get("cenar") = Value(d, 2);
      get("cenas") = Value(d, 2);
    }
    // Rounded line by line: 3 pieces at 9.99 give 29.97 net, 23% of it is 6.8931 and so 6.89,
    // which makes 36.86 gross.
    const double net = text::round_half(get("ilosc").number() * get("cenar").number(), 2);
    // Each line at its own rate: exempt, not subject and 0 add no VAT.
    const double rate = get("vat").number();
    netto += net;
    brutto += net + (rate > 0 ? text::round_half(net * rate / 100, 2) : 0);
    if (!f.tylko_rez || get("rezerwacja").number() != 0) printed.push_back(row);
  }
  if (cn_rec) s.go(cn_rec, "CN");
  set_var(cx, "zz_netto", Value(text::round_half(netto, 2), 2));
  set_var(cx, "zz_brutto", Value(text::round_half(brutto, 2), 2));
  // Taken as the difference, so net and VAT on the print add up to gross exactly.
  set_var(cx, "zz_vat", Value(text::round_half(brutto - netto, 2), 2));
  set_var(cx, "glob_rez_dr", Value(f.tylko_rez ? 1 : 0));
  // Only a copy without lines counts as nothing to print. A shipping list on which no line is
  // reserved gives an empty DOK_DR and true.
  if (rows.empty()) return false;
  s.select(0);
  if (!s.create_cursor("DOK_DR", fields)) return false;
  for (const trade::Fields& row : printed)
    if (s.append_blank("DOK_DR")) s.replace("DOK_DR", row);
  // The fourth character of std_param picks the sorting: with "0003" the rows go by name. A
  // shorter text falls back to the item number, padded to 8 so that 9 sorts before 10.
  const std::string p = trade::var_text(cx, "std_param");
  const char how = p.size() >= 4 ? p[3] : ' ';
  const char* key = how == '1' || how == '2' ? "kod_prod" : how == '3' ? "nazwa" : "STR(indeks,8)";
  s.index_on(*s.area(s.area_of("DOK_DR")), "dr1", key);
  s.go_top("DOK_DR");
  return true;
}

}  // namespace

OrderPrintForm open_order_print(Context& cx, Date data, double kontrahent, std::string numer,
                                std::string wedlug, std::string uwagi) {
  store::Session& s = *cx.session;
  OrderPrintForm f;
  f.data = data;
  f.kontrahent = kontrahent;
  f.numer = std::move(numer);
  f.wedlug = std::move(wedlug);
  f.uwagi = std::move(uwagi);
  const bool cur = order_current(s);
  // A header with blok "N" opens as an offer; another value, or no order at all, opens as a
  // confirmation.
  choose_form(f, cur && txt(s, kHead, "blok") == "N" ? 2 : 1);
  f.tylko_rez = false;
  if (cur) {
    f.termin = val(s, kHead, "termin").date();
    f.data_rez = val(s, kHead, "data_rez").date();
  }
  return f;
}

// Each choice overwrites both boxes: 4 ticks tylko_rez, 2 and 3 tick blokuj, 1 clears the two. A
// box changed by hand must therefore be set after this call.
void choose_form(OrderPrintForm& f, int jako) {
  f.jako = jako;
  f.tylko_rez = jako == 4;
  f.blokuj = jako == 2 || jako == 3;
}

std::string order_print_caption(Context& cx) {
  return std::string("Wydruk zamówienia ") + (trade::var_flag(cx, "test_qv") ? "(tryb QV)" : "");
}

std::string form_title(int jako, double zamowienie, double rok, const std::string& opis) {
  static const char* kTitles[] = {
      "ZAMÓWIENIE Nr: ", "O F E R T A   nr: ", "PROFORMA Nr: ", "LISTA WYSYŁKOWA Nr: "};
  // A number outside 1 to 4 takes the first title instead of reading past the table.
  const char* t = kTitles[jako >= 1 && jako <= 4 ? jako - 1 : 0];
  return t + text::str(zamowienie, 5) + "/" + text::pad_left(trade::int_text(rok), 2, '0') + "/" +
         opis;
}

bool prepare_order_form(Context& cx, const OrderPrintForm& f) {
  // Storing comes first and is not undone: when the order has no lines the result is false, but
  // the new dates, remarks and mark stay.
  store_order(cx, f);
  header_values(cx, f);
  if (!print_rows(cx, f)) {
    tell(cx, "Nie ma nic do drukowania...", "Nic z tego...", 4);
    return false;
  }
  return true;
}

bool print_order_form(Context& cx, const OrderPrintForm& f, const std::filesystem::path& pdf) {
  if (!prepare_order_form(cx, f)) return false;
  if (!pdf.empty()) {
    auto doc = order_document(cx, "zam_o");
    return doc && report::write_pdf(*doc, pdf, cx.errors());
  }
  const bool printed = trade::print_on_chosen(cx, [&] { return order_document(cx, "zam_o"); });
  // Closed whether or not the print succeeded, once the document has been used.
  if (const int a = cx.session->area_of("DOK_DR")) cx.session->close(a);
  return printed;
}

}  // namespace qel::orders
