/*
 * Collects one contractor's documents from the VUD and QEL systems into work cursors and sums what
 * is owed, what is overdue and the net sales by month. The constructor opens the VUD data and
 * prepares the cursors, including thirteen empty month rows. read() then walks both systems'
 * documents through document_row, which adds to shared totals and the month table, and writes that
 * table out at the end. lines() depends on the document cursor's current record and can be called
 * again after every move. The cursors are the link to the window, which shows them directly.
 */
#include "service/receivables/receivables.h"

#include <filesystem>

#include "data/open/siblings.h"
#include "platform/core/context.h"
#include "platform/store/slice_hold.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/tables/work_cursor.h"
#include "shell/lib/dates.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;
using trade::val;

// The last three fields serve lines(): together with SYSTEM and DATA they lead from a row back to
// the lines of its document.
const store::Structure kRozFields = {
    {"SYSTEM", 'C', 3},        {"DATA", 'D', 8},          {"DOKUMENT", 'C', 20},
    {"TERMIN", 'D', 8},        {"DNI", 'N', 7},           {"KWOTA", 'N', 12, 2},
    {"ZAPLACONO", 'N', 12, 2}, {"POZOSTAJE", 'N', 12, 2}, {"UWAGI", 'C', 200},
    {"NUM_EWID", 'N', 6},      {"MAGAZYN", 'N', 3},       {"TIME_REJ", 'T', 8}};
// MIESIAC runs from 1 to 13, where 13 is the yearly total. ROK is the current year and ROK3 the
// one three years back.
const store::Structure kRozrFields = {{"MIESIAC", 'N', 2},  {"OPIS", 'C', 50},
                                      {"ROK3", 'N', 12, 2}, {"ROK2", 'N', 12, 2},
                                      {"ROK1", 'N', 12, 2}, {"ROK", 'N', 12, 2}};
const store::Structure kFOneFields = {
    {"OZNACZENIE", 'C', 20}, {"NAZWA", 'C', 100}, {"ILOSC", 'N', 12, 2}, {"CENA", 'N', 12, 2}};

// The fraction is cut off and shorter numbers are filled from the left: 123 with n = 6 gives
// "000123".
std::string zeros(double v, size_t n) {
  return text::pad_left(std::to_string(static_cast<long long>(v)), n, '0');
}

// A field that holds no date gives an empty Date, which the callers test for; time_of does the
// same for times.
Date date_of(store::Session& s, const char* alias, const char* f) {
  const Value v = val(s, alias, f);
  return v.is_date() ? v.date() : Date();
}

DateTime time_of(store::Session& s, const char* alias) {
  const Value v = val(s, alias, "time_rej");
  return v.is_datetime() ? v.datetime() : DateTime();
}

DocumentAmounts amounts(store::Session& s, const char* alias) {
  return {num(s, alias, "wartosc"), num(s, alias, "vat"), num(s, alias, "zal_kwt"),
          num(s, alias, "zaplacono"), num(s, alias, "doplata")};
}

// "000123/26/ABC": the number, the year and the series as stored.
std::string number_of(store::Session& s, const char* alias) {
  return zeros(num(s, alias, "faktura"), 6) + "/" + zeros(num(s, alias, "rok"), 2) + "/" +
         text::pad_right(txt(s, alias, "opis"), 3);
}

}  // namespace

// The rest is rounded first, so a leftover of 0.004 counts as settled and is grey. Otherwise
// negative days (not yet due) are green, 0 is yellow and overdue is red. Red sits in the lowest
// byte: yellow is 255 + 255 * 256 = 65535.
int receivable_colour(double rest, double dni) {
  auto rgb = [](int r, int g, int b) { return r + g * 256 + b * 65536; };
  if (text::r2(rest) == 0) return rgb(240, 240, 240);
  if (dni < 0) return rgb(0, 255, 0);
  if (dni == 0) return rgb(255, 255, 0);
  return rgb(255, 0, 0);
}

Receivables::Receivables(Context& cx, double kod) : cx_(cx), kod_(kod) {
  store::Session& s = *cx_.session;
  bool found = false;
  std::string names;
  {
    trade::AreaGuard guard(cx_);
    if ((found = trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)))))
      for (int i = 1; i <= 4; ++i) {
        // Up to four name fields are joined by single spaces; blank ones are skipped, so they
        // leave no double gaps in the caption.
        const std::string n = text::alltrim(txt(s, "ODB", "nazwa_" + std::to_string(i)));
        if (n.empty()) continue;
        if (!names.empty()) names += " ";
        names += n;
      }
  }
  caption_ =
      "Rozrachunki - [" + trade::int_text(kod) + "]  -  " + (found ? names : "nieznany kontrahent");
  const std::string pth = text::alltrim(trade::var_text(cx_, "ser_pth"));
  const std::filesystem::path dir =
      pth.empty() ? std::filesystem::path() : shell::settings::native_folder(cx_, pth);
  std::error_code ec;
  // An unset folder and a wrong one get different messages. Neither ends the construction: the
  // cursors are still made, and read_vud_documents later goes by whether FAKTS is open.
  if (pth.empty()) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Najpierw zdefiniuj położenie systemu WIN_VUD (prawy klawisz na guziku "
          "'rezewacje')...",
          "Nic z tego...");
  } else if (dir.empty() || shell::settings::file_in(dir, "VUD.DBC").empty() ||
             !std::filesystem::exists(shell::settings::file_in(dir, "VUD.DBC"), ec)) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Błędne określenie położenia systemu WIN_VUD - popraw (prawy klawisz na "
          "guziku 'rezewacje')...",
          "Nic z tego...");
  }
  {
    trade::AreaGuard guard(cx_);
    data::open_vud(cx_, pth);
  }
  work_cursor(s, kRoz, kRozFields, kRozArea);
  s.index_on(*s.area(kRoz), "rtz", "DTOC(termin)", {}, true);
  work_cursor(s, kRozr, kRozrFields, kRozrArea);
  // read() seeks with text::str(m, 2), so the key has to stay two characters wide: March is " 3".
  s.index_on(*s.area(kRozr), "rr1", "STR(miesiac,2)");
  // The rows exist before any document is read, so months without sales are listed as well; row 13
  // carries the total "RAZEM".
  for (int m = 1; m <= 13; ++m) {
    s.append_blank(kRozr);
    s.replace(kRozr,
              {{"miesiac", Value(m)},
               {"opis", Value(m == 13 ? std::string("RAZEM") : text::upper(shell::lib::mies(m)))}});
  }
  s.go_top(kRozr);
  work_cursor(s, kFOne, kFOneFields, kFOneArea);
}

void Receivables::read() {
  // The totals and the month table are added to, not reset, so a second pass would count every
  // document twice.
  if (done_) return;
  done_ = true;
  read_vud_documents();
  read_qel_documents();
  store::Session& s = *cx_.session;
  // The order is that of the second index of months_: the number of years back. March two years
  // ago is months_[2][2] and goes to rok2 in the row of month 3.
  static const char* kColumns[] = {"rok", "rok1", "rok2", "rok3"};
  for (int m = 1; m <= 13; ++m) {
    if (!trade::seek_in(s, kRozr, 1, Value(text::str(m, 2)))) continue;
    trade::Fields f;
    for (int y = 0; y < 4; ++y) f.push_back({kColumns[y], Value(months_[m - 1][y], 2)});
    s.replace(kRozr, f);
  }
  // lines() works from the current document, so the cursor is put on its first row beforehand.
  s.go_top(kRoz);
  s.go_top(kRozr);
  lines();
}

namespace {

// The documents are walked in slices with the reads held and the result
// cursor locked, not checked again for every document.
constexpr uint32_t kSlice = 256;

// What the document itself does not supply: the system's label, which lines() later compares, and
// the warehouse, 0 for VUD.
struct Row {
  const char* system;
  double magazyn;
};

// One document of `alias` (FAKT or FAKTS) into ROZ and its net value into ROZR.
void document_row(Context& cx, const char* alias, const Row& r, double& total, double& overdue,
                  MonthlySales& months) {
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  const Date data = date_of(s, alias, "data");
  const Date due = date_of(s, alias, "termin");
  // A missing due date, or one before the document's own date, is replaced by the document date:
  // issued on 10 May and due on 3 May counts as due on 10 May. If both are empty, termin stays
  // empty, the days are 0 and nothing is overdue.
  const Date termin = due.empty() || (!data.empty() && due < data) ? data : due;
  const DocumentAmounts a = amounts(s, alias);
  // Positive means late: due on the 10th, seen on the 15th, gives 5; seen on the 8th it gives -2.
  const double dni = termin.empty() ? 0 : static_cast<double>(today.jdn() - termin.jdn());
  const DateTime t = time_of(s, alias);
  const double num_ewid = num(s, alias, "num_ewid");
  const std::string uwagi = text::str(r.magazyn, 2) + "-" + text::dtoc(data) + "-" +
                            zeros(num_ewid, 6) + "-" + text::ttoc(t);
  // The sums take the rest before it is rounded for the row. A document due today is not overdue
  // yet, in line with its 0 days.
  total += a.rest();
  if (!termin.empty() && termin < today) overdue += a.rest();
  if (!s.append_blank(kRoz)) return;
  s.replace(kRoz, {{"system", Value(r.system)},
                   {"data", Value(data)},
                   {"dokument", Value(number_of(s, alias))},
                   {"termin", Value(termin)},
                   {"dni", Value(dni, 0)},
                   {"kwota", Value(text::r2(a.due()), 2)},
                   {"zaplacono", Value(text::r2(a.paid()), 2)},
                   {"pozostaje", Value(text::r2(a.rest()), 2)},
                   {"uwagi", Value(uwagi)},
                   {"num_ewid", Value(num_ewid, 0)},
                   {"magazyn", Value(r.magazyn, 0)},
                   {"time_rej", Value(t)}});
  if (data.empty()) return;
  // The table has room for this year and the three before it. In 2026 a document of 2023 has back
  // = 3; older ones and those dated in a later year stay out of it, though they are in the list
  // and the totals.
  const int back = today.year() - data.year();
  if (back < 0 || back > 3) return;
  // The net value goes to the document's month and to the total row: 100 in March of this year is
  // added to months[2][0] and months[12][0]. Rounding at each addition keeps tiny binary fractions
  // from building up.
  for (int m : {data.month(), 13}) months[m - 1][back] = text::r2(months[m - 1][back] + a.net());
}

}  // namespace

void Receivables::read_vud_documents() {
  store::Session& s = *cx_.session;
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Analiza rozrachunków systemu VUD, czekaj...");
  if (!trade::is_open(s, "FAKTS")) return;
  vud_ = true;
  {
    trade::AreaGuard guard(cx_);
    store::SliceHold slice(s, kSlice, {kRoz});
    if (trade::seek_in(s, "FAKTS", 2, Value(text::str(kod_, 6))))
      for (; !s.eof("FAKTS") && num(s, "FAKTS", "nabywca") == kod_; s.skip(1, "FAKTS")) {
        // Called before the test of the kind, so skipped documents count towards the slice too and
        // a long run of them does not stretch it.
        slice.step();
        const std::string rodzaj = text::alltrim(txt(s, "FAKTS", "rodzaj"));
        if (rodzaj != "V" && rodzaj != "R") continue;
        document_row(cx_, "FAKTS", {"VUD", 0}, total_, overdue_, months_);
      }
  }
  // Closed after the block, when the slice and the guard are gone. The lines of VUD documents come
  // from OBRS, so lines() does not need FAKTS.
  s.close(s.area_of("FAKTS"));
}

void Receivables::read_qel_documents() {
  store::Session& s = *cx_.session;
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Analiza rozrachunków systemu QEL, czekaj...");
  qel_ = true;
  if (!trade::is_open(s, "FAKT")) return;
  trade::AreaGuard guard(cx_);
  if (!trade::seek_in(s, "FAKT", 5, Value(text::str(kod_, 6)))) return;
  store::SliceHold slice(s, kSlice, {kRoz});
  // Walks as for VUD, but by payer and without a choice of kinds; the warehouse comes from each
  // document.
  for (; !s.eof("FAKT") && num(s, "FAKT", "platnik") == kod_; s.skip(1, "FAKT")) {
    slice.step();
    document_row(cx_, "FAKT", {"QEL", num(s, "FAKT", "magazyn")}, total_, overdue_, months_);
  }
}

void Receivables::lines() {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  // Set up anew before any of the early returns, so a document whose lines cannot be found shows
  // an empty list, not the lines of the one before.
  work_cursor(s, kFOne, kFOneFields, kFOneArea);
  if (!trade::is_open(s, kRoz) || s.eof(kRoz)) return;
  const std::string system = txt(s, kRoz, "system");
  const Date data = date_of(s, kRoz, "data");
  const double num_ewid = num(s, kRoz, "num_ewid");
  const DateTime t = time_of(s, kRoz);
  if (system == "VUD") {
    if (!trade::is_open(s, "OBRS")) return;
    // The parts follow the index of OBRS: date, number, time. OBR below starts with the number
    // instead, so the two keys are not interchangeable.
    const std::string key = text::dtoc(data) + text::str(num_ewid, 6) + text::ttoc(t);
    if (!trade::seek_in(s, "OBRS", 1, Value(key))) return;
    for (; !s.eof("OBRS"); s.skip(1, "OBRS")) {
      // The seek gives just the first line; the rest follow in index order until one of the three
      // identifying fields differs.
      if (date_of(s, "OBRS", "data") != data || num(s, "OBRS", "num_ewid") != num_ewid ||
          time_of(s, "OBRS") != t)
        break;
      std::string kod = txt(s, "OBRS", "kod");
      // Lines marked "T" show their code in brackets: "ABC" becomes ">ABC<".
      if (txt(s, "OBRS", "to_mb") == "T") kod = ">" + text::alltrim(kod) + "<";
      s.append_blank(kFOne);
      s.replace(kFOne, {{"oznaczenie", Value(text::left(kod, 20))},
                        {"nazwa", Value(text::alltrim(txt(s, "OBRS", "opis")) + " " +
                                        text::alltrim(txt(s, "OBRS", "opis_2")))},
                        {"ilosc", Value(num(s, "OBRS", "ilosc") + num(s, "OBRS", "n_ilosc"), 2)},
                        {"cena", Value(num(s, "OBRS", "cenar") + num(s, "OBRS", "n_cenar"), 2)}});
    }
  } else if (system == "QEL" && num(s, kRoz, "magazyn") == trade::var_num(cx_, "mag_akt", 1)) {
    if (!trade::is_open(s, "OBR")) return;
    const std::string key = text::str(num_ewid, 6) + text::dtoc(data) + text::ttoc(t);
    if (!trade::seek_in(s, "OBR", 4, Value(key))) return;
    for (; !s.eof("OBR"); s.skip(1, "OBR")) {
      if (date_of(s, "OBR", "data") != data || num(s, "OBR", "num_ewid") != num_ewid ||
          time_of(s, "OBR") != t)
        break;
      const double ind = num(s, "OBR", "indeks");
      // Both stay empty when the index has no goods card; the line is still listed, under its
      // index alone.
      std::string kod, nazwa;
      if (trade::seek_index(s, "CN", ind)) {
        kod = txt(s, "CN", "kod_prod");
        nazwa = text::rtrim(txt(s, "CN", "nazwa"));
      }
      s.append_blank(kFOne);
      // The index takes its share of the 20 characters: "[1234] " uses 7, which leaves 13 for the
      // producer code.
      s.replace(kFOne,
                {{"oznaczenie", Value(text::left("[" + trade::int_text(ind) + "] " + kod, 20))},
                 {"nazwa", Value(nazwa)},
                 {"ilosc", Value(num(s, "OBR", "ilosc"), 2)},
                 {"cena", Value(num(s, "OBR", "cenar"), 2)}});
    }
  }
  s.go_top(kFOne);
}

}  // namespace qel::service
