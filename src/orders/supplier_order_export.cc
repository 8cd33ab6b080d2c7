/*
 * Exports the supplier order at the current ZMA_D record to a file, either as text records in the
 * format plz_typ selects or as a workbook. export_supplier_order settles the file name, reads the
 * lines of RZMP_D into memory, has one format function build the records, asks before replacing a
 * file and then writes. The plz_* variables are shared by all these steps, so restore_plz has to
 * load them beforehand and save_plz keeps them per warehouse. A number too wide for its column
 * throws TooWide, which ends the export with a message.
 */
#include "orders/supplier_order_export.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "data/files.h"
#include "data/lock_file.h"
#include "data/open/cen_zew.h"
#include "orders/cursor_fields.h"
#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/store/copy.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "shell/lib/producer_code.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/exchange/order_files.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace fs = std::filesystem;

using trade::num;
using trade::txt;
using trade::val;
using trade::var_num;
using trade::var_text;

namespace {

constexpr const char* kNic = "Nic z tego...";
constexpr const char* kHead = "ZMA_D";
constexpr const char* kCopy = "RZMP_D";

// A value too wide for its field: the export stops.
struct TooWide {};

// Cuts as well as fills, so the result is w characters whatever comes in: ABCDEF at width 4 gives
// ABCD. Text is shortened silently, whereas right and zeros refuse a number that does not fit.
std::string pad(std::string_view s, size_t w) {
  return text::pad_right(text::left(s, w), w);
}
std::string blanks(size_t w) {
  return std::string(w, ' ');
}
// Right-aligned with `dec` decimals; wider than `w` stops the export.
std::string right(double v, size_t w, int dec) {
  // Formatted in 20 places first, so that the width check sees the whole number. For example 12.5
  // at width 9 with 2 decimals becomes 12.50 behind four blanks.
  const std::string t = text::alltrim(text::str(v, 20, dec));
  if (t.size() > w) throw TooWide{};
  return std::string(w - t.size(), ' ') + t;
}
// Rounds to a whole number and drops the sign, so -12.6 at width 5 gives 00013.
std::string zeros(double v, size_t w) {
  const long long n = std::llround(std::fabs(v));
  std::string t = std::to_string(n);
  if (t.size() > w) throw TooWide{};
  return std::string(w - t.size(), '0') + t;
}
std::string two(int mg) {
  return text::pad_left(std::to_string(mg), 2, '0');
}
// The path is relative to the data folder. The same text with .LCK added names the lock file of
// the F counter.
std::string warehouse_plz(Context& cx) {
  return "MAG_" + two(static_cast<int>(var_num(cx, "mag_akt", 1))) + "\\PLZ.MEM";
}

// An order line joined with its goods record (CN) and its stock card (MG). What is not found stays
// blank or zero, and card tells a missing stock card from one whose stock is 0.
struct Line {
  double indeks = 0, ilosc = 0, cenar = 0, cenaz = 0;
  std::string priorytet, komentarz, kontr_kat;
  std::string kod, nazwa, nazwa_brd, sww, flag, group, lokal;
  double vat = 0;
  bool card = false;
  double stan = 0, stan_wz = 0, mg_cenaz = 0;
};

std::vector<Line> order_lines(Context& cx) {
  store::Session& s = *cx.session;
  std::vector<Line> out;
  if (!trade::is_open(s, kCopy)) return out;
  trade::AreaGuard guard(cx);
  // Record numbers are collected first and visited afterwards, so the seeks and jumps below do not
  // disturb a running scan.
  std::vector<uint32_t> recs;
  s.scan(*s.area(s.area_of(kCopy)), [&] {
    recs.push_back(s.recno(kCopy));
    return true;
  });
  for (uint32_t r : recs) {
    s.go(r, kCopy);
    Line l;
    l.indeks = num(s, kCopy, "indeks");
    l.ilosc = num(s, kCopy, "ilosc");
    l.cenar = num(s, kCopy, "cenar");
    l.cenaz = num(s, kCopy, "cenaz");
    l.priorytet = txt(s, kCopy, "priorytet");
    l.komentarz = txt(s, kCopy, "komentarz");
    l.kontr_kat = txt(s, kCopy, "kontr_kat");
    // A line whose goods record is missing is still exported, with a blank code and name.
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", l.indeks)) {
      l.kod = txt(s, "CN", "kod_prod");
      l.nazwa = txt(s, "CN", "nazwa");
      l.nazwa_brd = txt(s, "CN", "nazwa_brd");
      l.sww = txt(s, "CN", "sww");
      l.vat = num(s, "CN", "vat");
      const std::string uzup = txt(s, "CN", "uzup");
      // Trimmed so that a blank flag becomes empty, which is what flag_or_q tests for. The group
      // is the two characters after the flag.
      l.flag = text::rtrim(text::substr(uzup, 1, 1));
      l.group = text::substr(uzup, 2, 2);
    }
    if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", l.indeks)) {
      l.card = true;
      l.lokal = txt(s, "MG", "lokal");
      l.stan = num(s, "MG", "stan");
      l.stan_wz = num(s, "MG", "stan_wz");
      l.mg_cenaz = num(s, "MG", "cenaz");
    }
    out.push_back(l);
  }
  return out;
}

std::string flag_or_q(const Line& l) {
  return l.flag.empty() ? "?" : l.flag;
}

// The head values the formats need. num_ewid, date and time also form the start of the key by
// which branch_note finds the stored line.
struct Order {
  double n = 0, rok = 0;
  std::string opis;
  Date data;
  double ne = 0;
  std::string godz;
};

// The last record is ended with a line break too; no records give an empty text.
std::string crlf(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) out += r + "\r\n";
  return out;
}

// Fixed columns, 235 characters to a record. The zero amounts and blank runs hold the place of
// columns that are not filled, so dropping one would shift everything after it.
std::vector<std::string> format_s(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& l : lines)
    out.push_back(right(l.indeks, 8, 0) + flag_or_q(l) + "|" + pad(l.kod, 18) + blanks(33) +
                  pad(l.nazwa, 33) + pad(l.nazwa_brd, 33) + pad(l.sww, 10) + blanks(6) +
                  pad(l.group, 2) + right(0, 10, 2) + right(0, 10, 2) + right(l.vat, 2, 0) +
                  right(0, 13, 2) + right(l.cenar, 13, 2) + right(l.ilosc, 9, 2) + blanks(33));
  return out;
}

// Fields are separated by bars and only the quantity has a fixed width. A closing record with the
// user's name, surname first and cut to 20 characters, follows even when there are no lines.
std::vector<std::string> format_m(Context& cx, const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& l : lines)
    out.push_back(flag_or_q(l) + "|" + text::alltrim(l.kod) + "|" + right(l.ilosc, 9, 2) + "|" +
                  (l.priorytet == "1" ? "T" : "N"));
  out.push_back("@|" +
                pad(text::alltrim(var_text(cx, "has_nazwisko")) + " " +
                        text::alltrim(var_text(cx, "has_imie")),
                    20) +
                "|1.00|T");
  return out;
}

std::string code_d(const Line& l) {
  std::string c;
  for (char ch : l.kod)
    if (ch != ' ') c += ch;
  // Only the flags B and Q take a leading letter off the code, and only when it equals the flag: B
  // 123 45 with flag B becomes 12345.
  if ((l.flag == "B" && c.rfind("B", 0) == 0) || (l.flag == "Q" && c.rfind("Q", 0) == 0))
    c = c.substr(1);
  return pad(c, 20);
}

// The line's branch stock as a note on its stored line (format D).
void branch_note(Context& cx, const Order& o, const Line& l) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ODZ") || !trade::is_open(s, "ZMP_D")) return;
  trade::AreaGuard guard(cx);
  const std::string p = var_text(cx, "std_param");
  // Without a long enough std_param the own branch is -1, which matches no branch in the loop, so
  // none is left out.
  const int own = p.size() >= 27 ? static_cast<int>(text::val(p.substr(25, 2))) : -1;
  if (!trade::seek_in(s, "ODZ", 1, Value(text::pad_right(text::upper(text::rtrim(l.kod)), 20))))
    return;
  std::string note;
  for (int b = 0; b <= 4; ++b) {
    if (b == own) continue;
    const double st = num(s, "ODZ", "odz_" + std::to_string(b) + "_ks");
    // Stock of 3 in branch 2 and 1.5 in branch 4 gives the note 3.0[2] 1.5[4], with a blank before
    // each entry.
    if (st > 0) note += " " + text::alltrim(text::str(st, 12, 1)) + "[" + std::to_string(b) + "]";
  }
  // With no stock elsewhere the comment already on the stored line is kept.
  if (note.empty()) return;
  // The parts have fixed widths (6, date, 5, 8) and must agree with what index 4 of ZMP_D holds,
  // or the seek finds nothing.
  const std::string key =
      text::str(o.ne, 6) + text::dtoc(o.data) + text::pad_right(o.godz, 5) + text::str(l.indeks, 8);
  if (trade::seek_in(s, "ZMP_D", 4, Value(key))) s.replace("ZMP_D", {{"komentarz", Value(note)}});
}

std::vector<std::string> format_d(Context& cx, const Order& o, const ExportChoice& c,
                                  const std::vector<Line>& lines) {
  const std::string frm = var_text(cx, "plz_frm");
  const std::string type = c.typ_zam == "P" ? "1" : c.typ_zam == "E" ? "2" : "4";
  std::vector<std::string> out;
  // The number, year and description fill exactly 10 places (5 + 2 + 3), so a year above 99 stops
  // the export. Head and line records are both 48 characters long.
  out.push_back("E0" + pad(text::substr(frm, 1, 5), 5) + pad(var_text(cx, "plz_fl"), 1) + " " +
                pad(zeros(o.n, 5) + zeros(o.rok, 2) + pad(o.opis, 3), 10) + type +
                pad(c.dostawa, 2) + blanks(26));
  for (const Line& l : lines) {
    out.push_back("E6" + flag_or_q(l) + code_d(l) + zeros(l.ilosc, 5) +
                  (l.priorytet == "0" ? "B" : " ") + (c.zamienniki ? " " : "S") + " " +
                  pad(l.card ? text::left(l.lokal, 10) : "", 10) + pad(l.kontr_kat, 7));
    // Comes after the record is built, so a line that stops the export gets no note itself.
    branch_note(cx, o, l);
  }
  return out;
}

std::vector<std::string> format_n(Context& cx, const Order& o, const std::vector<Line>& lines) {
  std::vector<std::string> out;
  // An order without a date gets four zeros, which keeps the later columns in place.
  const std::string year = o.data.empty() ? "0000" : std::to_string(o.data.year());
  for (const Line& l : lines)
    out.push_back("000000" + std::string("00") + year + zeros(o.n, 4) +
                  pad(shell::lib::cnv_prod(cx, text::rtrim(l.kod), l.flag), 13) + blanks(4) +
                  zeros(l.ilosc, 5));
  return out;
}

std::vector<std::string> format_p(Context& cx, const Order& o, const std::vector<Line>& lines) {
  const std::string frm = pad(var_text(cx, "plz_frm"), 5);
  const std::string n6 = right(o.n, 6, 0);
  // The order number appears twice, blank-filled to three places: order 42 gives the dealer code
  // followed by " 42 42".
  const std::string id = frm + n6.substr(3, 3) + right(o.n, 3, 0);
  // Six lines go into one record, rounded up: 13 lines need (13 + 5) / 6 = 3 records. With no
  // lines only the S1 head is written, with a count of 0.
  const size_t records = (lines.size() + 5) / 6;
  std::vector<std::string> out;
  out.push_back("S1" + id + right(static_cast<double>(records), 5, 0) + blanks(182));
  for (size_t r = 0; r < records; ++r) {
    std::string rec = "S2" + id;
    for (size_t k = 0; k < 6; ++k) {
      const size_t i = r * 6 + k;
      // Unused places of the last record are filled with blanks, 27 for each (15 + 7 + 5), so that
      // S1 and S2 records are all 200 characters long.
      if (i >= lines.size()) {
        rec += blanks(27);
        continue;
      }
      const std::string q = std::to_string(std::llround(lines[i].ilosc));
      // Checked here because pad would cut the number instead of refusing it: 123456 would go out
      // as 12345.
      if (q.size() > 5) throw TooWide{};
      rec += pad(lines[i].kod, 15) + blanks(7) + pad(q, 5);
    }
    out.push_back(rec + blanks(25));
  }
  return out;
}

std::vector<std::string> format_f(Context& cx, const Order& o, const std::vector<Line>& lines) {
  store::Session& s = *cx.session;
  const std::string frm = pad(var_text(cx, "plz_frm"), 6);
  std::vector<std::string> out;
  for (const Line& l : lines) {
    const std::string code = text::alltrim(l.kod);
    std::string part, prefix;
    // Both branches give a 13-character part number: 5 + 8 here, 3 + 10 below. Flag K with code
    // 12345 takes the second and gives 00K0000012345.
    if (l.flag == "K" && text::length(code) == 8) {
      prefix = "0000K";
      part = prefix + code;
    } else {
      prefix = l.flag == "K" ? "00K" : "000";
      const std::string last = text::length(code) > 10 ? text::right(code, 10) : code;
      part = prefix + text::pad_left(last, 10, '0');
    }
    // The line's own price stands unless CEN_ZEW has the part. The seek uses the prefix with the
    // whole trimmed code, not the cut or zero-filled part written to the record.
    double price = l.cenaz;
    if (trade::is_open(s, "CEN_ZEW")) {
      trade::AreaGuard guard(cx);
      if (trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(prefix + code))))
        price = num(s, "CEN_ZEW", "cena");
    }
    // The price goes out in hundredths without a decimal point, so 12.34 becomes 0000001234. The
    // literal runs are fixed columns whose lengths must stay as they are.
    out.push_back("RB91" + frm + frm + zeros(o.n, 6) + shell::lib::dat6(o.data) + "04" + "0V " +
                  "01" + "0" + pad(part, 13) + "0  " + zeros(l.ilosc, 10) + std::string(13, '0') +
                  zeros(price * 100, 10) + std::string(14, '0') + "   000000" +
                  pad(var_text(cx, "plz_lok"), 8) + std::string(18, '0') + " 000000000  " +
                  " 000000" + "000" + "A" + "023   ");
  }
  return out;
}

// Bars separate the fields. The dealer code goes in as stored and the comment ends the record,
// trimmed, so records differ in length.
std::vector<std::string> format_e(Context& cx, const Order& o, const std::vector<Line>& lines) {
  std::vector<std::string> out;
  const std::string frm = var_text(cx, "plz_frm");
  for (const Line& l : lines)
    out.push_back(frm + "|" + zeros(o.n, 10) + "|" +
                  pad(shell::lib::cnv_prod(cx, text::rtrim(l.kod), l.flag), 20) + "|" +
                  right(l.ilosc, 10, 2) + "|" + pad(l.nazwa, 30) + "|" +
                  text::alltrim(l.komentarz));
  return out;
}

bool write_workbook(Context& cx, const fs::path& file, const std::vector<Line>& lines) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  // A PLZ_XLS still open from before is closed, since the cursor is created under that alias.
  if (const int a = s.area_of("PLZ_XLS")) s.close(a);
  s.select(0);
  if (!s.create_cursor("PLZ_XLS", cursor_fields({"INDEKS,N,8", "KOD_PROD,C,20", "FLAGA,C,1",
                                                 "NAZWA,C,50", "ILOSC,N,14,2", "CENAZ,N,12,2"})))
    return false;
  for (const Line& l : lines) {
    // Unit cost: stan_wz / stan while there is stock, so 250 / 20 gives 12.50; the card's cenaz
    // when stock is 0, which also avoids dividing by zero; 0 without a card.
    const double cost = !l.card ? 0 : l.stan != 0 ? std::fabs(l.stan_wz / l.stan) : l.mg_cenaz;
    s.append_blank("PLZ_XLS");
    s.replace("PLZ_XLS", {{"indeks", Value(l.indeks, 0)},
                          {"kod_prod", Value(l.kod)},
                          {"flaga", Value(l.flag)},
                          {"nazwa", Value(l.nazwa)},
                          {"ilosc", Value(l.ilosc, 2)},
                          {"cenaz", Value(text::round_half(cost, 2), 2)}});
  }
  store::CopySpec spec;
  spec.type = store::CopyType::Xl5;
  const bool ok = store::copy_to(s, "PLZ_XLS", file, spec);
  s.close(s.area_of("PLZ_XLS"));
  return ok;
}

// Only the first six characters count, and a blank among them refuses the code: AB 123 is not
// whole.
bool dealer_code_whole(Context& cx) {
  const std::string frm = var_text(cx, "plz_frm");
  return text::length(frm) >= 6 && text::left(frm, 6).find(' ') == std::string::npos;
}

// The F counter taken: read again, raised and saved under the lock.
std::optional<int> take_f_counter(Context& cx) {
  const data::HeldLock lock(data::data_file(cx, warehouse_plz(cx) + ".LCK"), 0, 50,
                            std::chrono::milliseconds(100));
  if (!lock.held()) {
    tell(cx, "Licznik plików zapisuje w tej chwili inne stanowisko - spróbuj ponownie...", kNic, 4);
    return std::nullopt;
  }
  const fs::path own = data::data_file(cx, warehouse_plz(cx));
  std::error_code ec;
  // The file is read again under the lock because another station may have raised the counter
  // since this one loaded it.
  if (fs::exists(own, ec)) cx.vars->restore(own, vars::Restore::Additive);
  const int nr = static_cast<int>(var_num(cx, "plz_nr", 1));
  // Set before saving, as save_plz writes the variables. The value from before is returned: with
  // the counter at 7 this export uses 7 and 8 is stored.
  trade::set_var(cx, "plz_nr", Value(nr + 1));
  // An unsaved counter yields no number, so the export stops before naming a file with it.
  if (!save_plz(cx)) return std::nullopt;
  return nr;
}

const char* failure_of(char f) {
  switch (f) {
    case 'P':
    case 'C':
      return "Nie mogę utworzyć pliku z zamówieniem typu 'P'...";
    case 'M':
      return "Nie mogę utworzyć pliku z zamówieniem typu 'M'...";
    case 'D':
      return "Nie mogę utworzyć pliku z zamówieniem typu 'M_Paragon'...";
    case 'F':
      return "Nie mogę utworzyć pliku z zamówieniem typu 'F'...";
    default:
      return "Nie mogę utworzyć pliku z zamówieniem typu 'S'...";
  }
}

}  // namespace

std::string extension_letter(const std::string& typ_zam) {
  return typ_zam == "P" ? "v" : typ_zam == "E" ? "e" : "n";
}

// Sets both fields together so that they stay matched: P goes with A, E with C and anything else
// with B.
void choose_order_type(ExportChoice& c, const std::string& typ_zam) {
  c.typ_zam = typ_zam;
  c.rab = typ_zam == "P" ? "A" : typ_zam == "E" ? "C" : "B";
}

void restore_plz(Context& cx) {
  // The order matters: the general group is read first and the warehouse's own file is laid over
  // it. Without such a file the group's values remain.
  shell::settings::read_group(cx, shell::settings::groups::kPlz);
  const fs::path own = data::data_file(cx, warehouse_plz(cx));
  std::error_code ec;
  if (fs::exists(own, ec)) cx.vars->restore(own, vars::Restore::Additive);
}

bool save_plz(Context& cx) {
  const fs::path own = data::data_file(cx, warehouse_plz(cx));
  std::error_code ec;
  fs::create_directories(own.parent_path(), ec);
  // Only variables whose names begin with plz_ go into the file, so a new export setting needs
  // that prefix to be kept.
  return cx.vars->save(own, vars::Selection::like("plz_*"));
}

ExportResult export_supplier_order(Context& cx, const ExportChoice& c) {
  store::Session& s = *cx.session;
  ExportResult r;
  if (!trade::is_open(s, kHead) || s.eof(kHead)) return r;
  // Needed by format_f for its prices. A failed open does not end the export, as format_f tests
  // again and falls back to the line's price.
  if (!trade::is_open(s, "CEN_ZEW")) {
    trade::AreaGuard guard(cx);
    data::open_cen_zew(cx);
  }
  Order o;
  o.n = num(s, kHead, "zamowienie");
  o.rok = num(s, kHead, "rok");
  o.opis = txt(s, kHead, "opis");
  o.data = val(s, kHead, "data").date();
  o.ne = num(s, kHead, "num_ewid");
  o.godz = txt(s, kHead, "godzina");
  const std::string typ = text::upper(text::alltrim(var_text(cx, "plz_typ")));
  // Anything but exactly one of the listed letters, an empty setting included, means format S.
  const char f =
      typ.size() == 1 && std::string("MNPCSDFE").find(typ[0]) != std::string::npos ? typ[0] : 'S';
  const std::string frm = var_text(cx, "plz_frm");
  const std::string rab = text::alltrim(c.rab).empty() ? "B" : c.rab;
  // The last 4 (M, D) or 3 (P, C) digits of the number, zero-padded to as many.
  const std::string n4 = text::pad_left(std::to_string(std::llround(o.n) % 10000), 4, '0');
  std::string name;
  try {
    switch (f) {
      case 'M':
        // With dealer code AB1234, order 12345, type P and rab A the name is AB122345.vaz.
        name = text::left(frm, 4) + n4 + "." + text::lower(extension_letter(c.typ_zam) + rab + "z");
        break;
      case 'D':
        if (!dealer_code_whole(cx)) {
          tell(cx, "Tryb 'D' wymaga podania sześcioznakowego kodu dealera...", kNic, 4);
          return r;
        }
        name = text::left(frm, 4) + n4 + "." + extension_letter(c.typ_zam) + "mb";
        break;
      case 'P':
      case 'C':
        name = text::left(frm, 5) +
               text::pad_left(std::to_string(std::llround(o.n) % 1000), 3, '0') + ".TXT";
        break;
      case 'F': {
        if (!dealer_code_whole(cx)) {
          tell(cx, "Tryb 'F' wymaga podania sześcioznakowego kodu dealera...", kNic, 4);
          return r;
        }
        // The raised counter is stored at once, so a number taken is not given back if the export
        // is stopped later on.
        const auto nr = take_f_counter(cx);
        if (!nr) return r;
        name = "RIC255" + zeros(*nr, 3);
        break;
      }
      default:
        name = zeros(o.n, 6) + ".TXT";
    }
    // The workbook name replaces the one built above: order 42 of year 5 becomes 00042_05.xls.
    if (c.xls) name = zeros(o.n, 5) + "_" + zeros(o.rok, 2) + ".xls";
  } catch (const TooWide&) {
    tell(cx, "Wartość nie mieści się w polu pliku eksportu - eksport przerwany...", kNic, 4);
    return r;
  }
  const std::string folder = text::alltrim(var_text(cx, "plz_pth"));
  const fs::path dir = trade::data_path(cx, folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The folder itself is tested and not the result of create_directories, which also returns false
  // when the folder was already there.
  if (!fs::is_directory(dir, ec)) {
    tell(cx, "Nie mogę utworzyć foldera docelowego...", kNic, 4);
    return r;
  }
  const fs::path target = dir / name;
  const std::vector<Line> lines = order_lines(cx);
  std::vector<std::string> records;
  try {
    // Records are built before the question about replacing and before any writing, so a value
    // that does not fit leaves an existing file untouched.
    if (!c.xls) switch (f) {
        case 'M':
          records = format_m(cx, lines);
          break;
        case 'D':
          break;  // written below: it notes the branch stock as it goes
        case 'N':
          records = format_n(cx, o, lines);
          break;
        case 'P':
        case 'C':
          records = format_p(cx, o, lines);
          break;
        case 'F':
          records = format_f(cx, o, lines);
          break;
        case 'E':
          records = format_e(cx, o, lines);
          break;
        default:
          records = format_s(lines);
      }
  } catch (const TooWide&) {
    tell(cx, "Wartość nie mieści się w polu pliku eksportu - eksport przerwany...", kNic, 4);
    return r;
  }
  if (fs::exists(target, ec) &&
      !ask(cx, "Plik " + target.string() + " już istnieje - zastąpić go?", "Uwaga!"))
    return r;
  // The F name has no extension and is shown with a closing dot, as in RIC255007.
  const std::string shown = f == 'F' && !c.xls ? name + "." : name;
  if (c.xls) {
    if (!write_workbook(cx, target, lines)) return r;
    std::string base = folder;
    if (!base.empty() && base.back() != '\\') base += "\\";
    tell(cx, "Plik: " + base + fs::path(name).stem().string() + " został utworzony...", "Gotowe...",
         4);
    r.ok = true;
    r.file = shown;
    return r;
  }
  // Built only after the user has agreed to replace the file, because format_d also changes
  // comments in ZMP_D and a refusal should leave those alone.
  if (f == 'D') {
    try {
      records = format_d(cx, o, c, lines);
    } catch (const TooWide&) {
      tell(cx, "Wartość nie mieści się w polu pliku eksportu - eksport przerwany...", kNic, 4);
      return r;
    }
  }
  const std::string text = crlf(records);
  // Only the file gets the Windows-1250 bytes; the result returned to the caller keeps the text in
  // UTF-8.
  if (!trade::write_whole(target, text::from_utf8(text, text::CodePage::Win1250))) {
    tell(cx, failure_of(f), kNic, 4);
    return r;
  }
  tell(cx, "Plik: " + shown + " został utworzony...", "Gotowe...", 4);
  // Set only once the file is written, so the earlier returns hand back a result not marked as
  // done.
  r.ok = true;
  r.file = shown;
  r.text = text;
  return r;
}

}  // namespace qel::orders
