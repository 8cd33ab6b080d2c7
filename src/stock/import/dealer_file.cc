/*
 * Turns the fixed-position records of a dealer's delivery file into lists in memory and those into
 * work cursors. read_dealer_cursors is the way in: it checks and reads the file under a lock, then
 * has read_dealer_file sort the records by their code and dealer_cursors write the result. The
 * parser works from the bytes already in memory, so the lock is given up before it starts. It
 * looks items up in CN and earlier purchases in DOST, and if either table is closed the values
 * from it just stay 0 or empty.
 */
#include "stock/import/dealer_file.h"

#include <algorithm>

#include "platform/device/import_file.h"
#include "platform/store/lock_layout.h"
#include "platform/store/os/os_file.h"

#include "platform/store/session.h"
#include "platform/store/transfer/text_lines.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "stock/import/empty_file.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Characters a dealer record may hold, twice its two 250-character halves:
// only a damaged file goes beyond.
constexpr size_t kDealerMaxLine = 1000;

// Positions are those of the record layout, so `from` must be at least 1.
std::string at(const std::string& l, size_t from, size_t n) {  // positions from 1
  return text::substr(l, from - 1, n);
}

// Leading digits (blanks and a minus allowed before them); 0 without digits.
double digits(std::string_view t, double scale) {
  // The fields carry implied decimals which `scale` restores: "00012550" at 100 gives 125.5 and "
  // -300" gives -3. Reading stops at the first character that is no digit, so "12,5" at scale 1
  // gives 12.
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool minus = false;
  // Blanks are skipped before the minus but not after it: "- 5" has no digit where one is expected
  // and gives 0.
  if (i < t.size() && t[i] == '-') minus = true, ++i;
  double v = 0;
  bool any = false;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    v = v * 10 + (t[i] - '0');
    any = true;
  }
  // A blank field or a lone minus ends here, which also avoids a negative zero.
  if (!any) return 0;
  return (minus ? -v : v) / scale;
}

// Reads the fields that stand at the same positions in records 61, 53 and 54; the branches of
// read_dealer_file add the rest. The flag is read before the code because dealer_code needs it.
DealerLine common(const std::string& l) {
  DealerLine d;
  d.dealer = at(l, 5, 6);
  d.factory = at(l, 30, 2);
  d.fl_prod = at(l, 32, 1);
  d.kod_prod = dealer_code(d.fl_prod, at(l, 33, 18));
  // Two implied decimals: "000000250" is a quantity of 2.5.
  d.ilosc = digits(at(l, 52, 9), 100);
  d.jedn_miary = dealer_unit(at(l, 61, 1));
  return d;
}

// 0 stands for an item not found, and also for a closed CN. The search key is upper case and
// filled to 20 characters, the form in which the index is searched; a hit leaves CN on the record
// whose indeks is then read.
double index_of(Context& cx, const std::string& code) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CN")) return 0;
  return trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(code), 20)))
             ? trade::num(s, "CN", "indeks")
             : 0;
}

// One structure serves all three line cursors, and only IMPT gets POZ_ZAM. line_fields must be
// called with the same `with_position`, or it would write a field the cursor does not have.
store::Structure line_structure(bool with_position) {
  store::Structure f = {
      {"FACTORY", 'C', 2, 0, 0},    {"FL_PROD", 'C', 1, 0, 0},    {"KOD_PROD", 'C', 20, 0, 0},
      {"FL_ORG", 'C', 1, 0, 0},     {"KOD_ORG", 'C', 20, 0, 0},   {"ILOSC", 'N', 12, 3, 0},
      {"ILOSC_NEW", 'N', 12, 3, 0}, {"JEDN_MIARY", 'C', 6, 0, 0}, {"GRUPA", 'C', 2, 0, 0},
      {"DATA_DOST", 'D', 8, 0, 0},  {"TARYFA", 'C', 10, 0, 0},    {"VAT", 'N', 4, 1, 0},
      {"DATA_FAKT", 'D', 8, 0, 0},  {"FAKTURA", 'C', 10, 0, 0},   {"WAGA", 'N', 12, 3, 0},
      {"NAZWA", 'C', 50, 0, 0},     {"NAZWA_BRD", 'C', 50, 0, 0}, {"WG_ZAM", 'C', 10, 0, 0},
      {"KRAJ", 'C', 2, 0, 0},       {"NOTE", 'C', 10, 0, 0},      {"CENAZ", 'N', 12, 2, 0},
      {"CENAS", 'N', 12, 2, 0},     {"INDEKS", 'N', 8, 0, 0},     {"WART_Z", 'N', 12, 2, 0},
      {"WART_S", 'N', 12, 2, 0},    {"LOKAL", 'C', 10, 0, 0},     {"DEALER", 'C', 6, 0, 0},
      {"CENAT", 'N', 12, 2, 0},     {"WALUTA_T", 'C', 3, 0, 0}};
  if (with_position) f.push_back({"POZ_ZAM", 'N', 5, 0, 0});
  return f;
}

// GRUPA and LOKAL are not among these fields, so they stay blank in the rows added here.
trade::Fields line_fields(const DealerLine& d, bool with_position) {
  trade::Fields f = {{"factory", Value(d.factory)},
                     {"fl_prod", Value(d.fl_prod)},
                     {"kod_prod", Value(d.kod_prod)},
                     {"fl_org", Value(d.fl_org)},
                     {"kod_org", Value(d.kod_org)},
                     {"ilosc", Value(d.ilosc, 3)},
                     {"ilosc_new", Value(d.ilosc_new, 3)},
                     {"jedn_miary", Value(d.jedn_miary)},
                     {"data_dost", Value(d.data_dost)},
                     {"taryfa", Value(d.taryfa)},
                     {"vat", Value(d.vat, 1)},
                     {"data_fakt", Value(d.data_fakt)},
                     {"faktura", Value(d.faktura)},
                     {"waga", Value(d.waga, 3)},
                     {"nazwa", Value(d.nazwa)},
                     {"nazwa_brd", Value(d.nazwa_brd)},
                     {"wg_zam", Value(d.wg_zam)},
                     {"kraj", Value(d.kraj)},
                     {"note", Value(d.note)},
                     {"cenaz", Value(d.cenaz, 2)},
                     {"cenas", Value(d.cenas, 2)},
                     {"indeks", Value(d.indeks, 0)},
                     {"wart_z", Value(d.wart_z, 2)},
                     {"wart_s", Value(d.wart_s, 2)},
                     {"dealer", Value(d.dealer)},
                     {"cenat", Value(d.cenat, 2)},
                     {"waluta_t", Value(d.waluta_t)}};
  if (with_position) f.push_back({"poz_zam", Value(d.poz_zam, 0)});
  return f;
}

bool fresh_cursor(store::Session& s, const std::string& alias, const store::Structure& fields) {
  // A cursor of that name from an earlier import is closed first, its rows are gone from then on.
  if (const int was = s.area_of(alias)) s.close(was);
  s.select(0);
  return s.create_cursor(alias, fields);
}

}  // namespace

std::string dealer_code(std::string_view flag, std::string_view code) {
  std::string c;
  // Blanks inside the code go too, not only those at its ends: flag "B" with "06A 115" gives
  // "B06A115".
  for (char ch : code)
    if (ch != ' ') c += ch;
  if (flag == "B" && c.rfind('B', 0) != 0) c = "B" + c;
  // The letter is not doubled when the code already starts with it. Under flag "Q" a code starting
  // with M is also left as it is; flags other than B and Q add nothing.
  if (flag == "Q" && c.rfind('Q', 0) != 0 && c.rfind('M', 0) != 0) c = "Q" + c;
  return c;
}

std::string dealer_unit(std::string_view code) {
  static const char* const units[] = {"szt.", "kg", "m", "m3", "m2", "litr", "kpl."};
  // The range test protects the array index: '1' is the first unit and '3' is units[2], "m".
  if (code.size() == 1 && code[0] >= '1' && code[0] <= '7') return units[code[0] - '1'];
  return "szt,";
}

Date dealer_date(std::string_view t) {
  // The digits are tested first because the arithmetic below would turn a blank or a letter into
  // some other number. "240229" gives 29 February 2024, while "230229" passes this test but is no
  // calendar date and comes back empty.
  if (t.size() != 6 ||
      !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Date();
  return Date::from_ymd(2000 + (t[0] - '0') * 10 + (t[1] - '0'), (t[2] - '0') * 10 + (t[3] - '0'),
                        (t[4] - '0') * 10 + (t[5] - '0'))
      .value_or(Date());
}

// One pass over the file, each record going to a list by its two-character code. Records 60 are
// merged by invoice number; the other three kinds add one line each.
DealerFile read_dealer_file(Context& cx, std::string_view bytes, const DealerCheck& check,
                            bool force_vat) {
  DealerFile out;
  const std::string deal = text::pad_right(check.deal, 6), fl = text::left(check.fl, 1);
  // Two spellings of the dealer are accepted. For deal "123456" and fl "A" they are "23456A" and
  // "53456A", the second with its first digit replaced by 5.
  const std::string k1 = deal.substr(1, 5) + fl, k2 = "5" + deal.substr(2, 4) + fl;
  // glob_vat_A is preferred, then glob_vat_a, and 23 serves when neither is set.
  const double basic = trade::var_num(cx, "glob_vat_A", trade::var_num(cx, "glob_vat_a", 23));
  transfer::for_each_line(bytes, [&](std::string_view raw) {
    // Every record is brought to 500 characters, so a short one reads as blanks at the far
    // positions: its numbers become 0 and its dates empty.
    const std::string l =
        text::pad_right(text::left(text::to_utf8(raw, text::CodePage::Win1250), 500), 500);
    const std::string code = at(l, 2, 2);
    // A record of another dealer is passed over whatever its code, but only the four kinds that
    // would have been read count as dropped.
    if (check.on && at(l, 5, 6) != k1 && at(l, 5, 6) != k2) {
      if (code == "60" || code == "61" || code == "53" || code == "54") ++out.dropped;
      return true;
    }
    if (code == "60") {
      const std::string number = text::alltrim(at(l, 306, 10));
      // An invoice may have several records 60. Their amounts add up, 100.00 and 50.50 giving
      // 150.50, while number, dates and note come from the first one.
      auto it = std::find_if(out.invoices.begin(), out.invoices.end(),
                             [&](const DealerInvoice& i) { return i.faktura == number; });
      if (it == out.invoices.end()) {
        DealerInvoice inv;
        inv.faktura = number;
        inv.z_dnia = dealer_date(at(l, 122, 6));
        inv.note = text::rtrim(at(l, 295, 10));
        inv.termin = dealer_date(at(l, 317, 6));
        out.invoices.push_back(inv);
        it = out.invoices.end() - 1;
      }
      it->wartosc = trade::r2(it->wartosc + digits(at(l, 267, 11), 100));
      // An invoice some purchase document already took shows that document's date.
      const Date z = dealer_date(at(l, 122, 6));
      store::Session& s = *cx.session;
      // The key is the number filled to 20 characters followed by the date as text. Without a
      // valid date no key can be built, so the search is skipped.
      if (!z.empty() && trade::is_open(s, "DOST") &&
          trade::seek_in(s, "DOST", 5, Value(text::pad_right(number, 20) + text::dtoc(z)))) {
        const Value d = trade::val(s, "DOST", "data");
        if (d.is_date()) it->dat_czyt = d.date();
      }
      it->dealer = at(l, 5, 6);
    } else if (code == "61") {
      DealerLine d = common(l);
      d.poz_zam = digits(at(l, 63, 5), 1);
      d.fl_org = at(l, 105, 1);
      d.kod_org = dealer_code(d.fl_org, at(l, 106, 18));
      d.taryfa = text::rtrim(at(l, 125, 10));
      // The rate has one implied decimal: "230" is 23.0. With force_vat the file's rate is
      // ignored.
      d.vat = force_vat ? basic : digits(at(l, 135, 3), 10);
      d.data_fakt = dealer_date(at(l, 150, 6));
      d.waga = digits(at(l, 157, 9), 1000);
      d.nazwa_brd = text::rtrim(at(l, 168, 15));
      d.nazwa = text::rtrim(at(l, 183, 25));
      d.wart_s = digits(at(l, 220, 11), 100);
      d.wart_z = digits(at(l, 232, 11), 100);
      d.kraj = at(l, 244, 2);
      d.note = text::rtrim(at(l, 267, 10));
      d.wg_zam = text::rtrim(at(l, 278, 10));
      d.faktura = text::alltrim(at(l, 289, 10));
      d.cenat = digits(at(l, 317, 9), 100);
      // A line of quantity 0 has no unit prices: they stay 0.
      d.cenaz = d.ilosc != 0 ? trade::r2(d.wart_z / d.ilosc) : 0;
      // The unit price is derived and rounded: 100.00 for 3 pieces gives 33.33, and 3 * 33.33 is
      // 99.99. Use wart_z and wart_s where the exact amount matters.
      d.cenas = d.ilosc != 0 ? trade::r2(d.wart_s / d.ilosc) : 0;
      d.indeks = index_of(cx, d.kod_prod);
      d.waluta_t = "EUR";
      out.lines.push_back(d);
    } else if (code == "53") {
      DealerLine d = common(l);
      d.fl_org = at(l, 105, 1);
      d.kod_org = dealer_code(d.fl_org, at(l, 106, 18));
      // The confirmed quantity is kept beside the one common read, not in its place.
      d.ilosc_new = digits(at(l, 125, 9), 100);
      d.cenas = digits(at(l, 143, 9), 100);
      d.nazwa_brd = text::rtrim(at(l, 172, 15));
      d.nazwa = text::rtrim(at(l, 187, 25));
      d.waga = digits(at(l, 228, 9), 1000);
      d.note = text::rtrim(at(l, 276, 10));
      d.wg_zam = text::rtrim(at(l, 287, 10));
      // Confirmations get the basic rate whatever force_vat says.
      d.vat = basic;
      out.confirmations.push_back(d);
    } else if (code == "54") {
      DealerLine d = common(l);
      d.data_dost = dealer_date(at(l, 82, 6));
      d.ilosc_new = digits(at(l, 125, 9), 100);
      // A backorder has one price, which serves as purchase and sale price alike. Its amounts
      // below use ilosc_new, not ilosc: 12.50 for 4 gives 50.00.
      d.cenaz = d.cenas = digits(at(l, 143, 9), 100);
      d.nazwa_brd = text::rtrim(at(l, 172, 15));
      d.nazwa = text::rtrim(at(l, 187, 25));
      d.note = text::rtrim(text::left(at(l, 262, 11), 10));
      d.wg_zam = text::rtrim(at(l, 274, 10));
      d.wart_z = d.wart_s = trade::r2(d.cenas * d.ilosc_new);
      out.backorders.push_back(d);
    }
    return true;
  });
  // The numbers are compared as text, so "10" comes before "9".
  std::stable_sort(out.invoices.begin(), out.invoices.end(),
                   [](const auto& a, const auto& b) { return a.faktura < b.faktura; });
  // Confirmations of the same code keep their order in the file. The invoice lines and backorders
  // are not sorted at all.
  std::stable_sort(out.confirmations.begin(), out.confirmations.end(),
                   [](const auto& a, const auto& b) { return a.kod_prod < b.kod_prod; });
  return out;
}

bool dealer_cursors(Context& cx, const DealerFile& f) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  const store::Structure impf = {{"FAKTURA", 'C', 10, 0, 0}, {"Z_DNIA", 'D', 8, 0, 0},
                                 {"TERMIN", 'D', 8, 0, 0},   {"NOTE", 'C', 50, 0, 0},
                                 {"WARTOSC", 'N', 12, 2, 0}, {"DAT_CZYT", 'D', 8, 0, 0},
                                 {"DEALER", 'C', 6, 0, 0}};
  if (!fresh_cursor(s, "IMPF", impf)) return false;
  for (const DealerInvoice& i : f.invoices) {
    s.append_blank("IMPF");
    s.replace("IMPF", {{"faktura", Value(i.faktura)},
                       {"z_dnia", Value(i.z_dnia)},
                       {"termin", Value(i.termin)},
                       {"note", Value(i.note)},
                       {"wartosc", Value(i.wartosc, 2)},
                       {"dat_czyt", Value(i.dat_czyt)},
                       {"dealer", Value(i.dealer)}});
  }
  const std::pair<const char*, const std::vector<DealerLine>*> lists[] = {
      {"IMPT", &f.lines}, {"IMPB", &f.backorders}, {"IMPC", &f.confirmations}};
  for (const auto& [alias, rows] : lists) {
    // The same flag goes to line_structure and line_fields, which keeps cursor and row in step.
    const bool impt = std::string_view(alias) == "IMPT";
    if (!fresh_cursor(s, alias, line_structure(impt))) return false;
    for (const DealerLine& d : *rows) {
      s.append_blank(alias);
      s.replace(alias, line_fields(d, impt));
    }
    // Adding rows leaves the cursor on the last one; a reader expects to begin at the first.
    s.go_top(alias);
  }
  s.go_top("IMPF");
  return true;
}

DealerRead read_dealer_cursors(Context& cx, const std::filesystem::path& file,
                               const DealerCheck& check, bool force_vat, int* dropped,
                               text::Damage* damage) {
  auto refuse = [&](text::Damage d) {
    if (damage) *damage = std::move(d);
    return DealerRead::Damaged;
  };
  std::error_code ec;
  // The link itself is asked about, not its target, so a link pointing nowhere still goes on to
  // the folder check below.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
    return DealerRead::Missing;
  // Checked before the file is opened, so nothing outside the folder is read.
  if (auto d = device::outside_folder(file.parent_path(), file)) return refuse(*d);
  store::OsFile in;
  const auto opened = in.open(file, store::OsFile::Access::Read);
  // The file can disappear between the test above and the opening, so Missing is possible here as
  // well.
  if (opened == store::OsFile::OpenResult::Missing) return DealerRead::Missing;
  // A station writing the file holds it as the store holds a table opened
  // exclusively; a shared lock of that byte is refused then.
  if (opened != store::OsFile::OpenResult::Ok ||
      !in.try_lock(store::locks::kOpenModeByte, 1, false))
    return DealerRead::Held;
  std::string bytes(in.size(), '\0');
  // An empty file skips the read and is left to empty_list. The buffer is then cut to the bytes
  // really read, so no zero bytes from its making are parsed.
  const long got = bytes.empty() ? 0 : in.read_some_at(0, bytes.data(), bytes.size());
  if (got < 0) return DealerRead::Held;
  bytes.resize(static_cast<size_t>(got));
  // Both checks run before any cursor is touched, which is why a damaged file leaves the earlier
  // import in place. empty_list is asked only when the lines themselves passed.
  auto d = text::check_lines(bytes, {text::CodePage::Win1250, false, kDealerMaxLine, true});
  if (!d) d = empty_list(bytes);
  if (d) {
    in.unlock(store::locks::kOpenModeByte, 1);
    return refuse(*d);
  }
  store::Session& s = *cx.session;
  {
    trade::AreaGuard guard(cx);
    const store::Structure impmr = {{"LINE_MB", 'C', 250, 0, 0}, {"LINE_DOD", 'C', 250, 0, 0}};
    // The raw line is split at character 250: position 250 ends LINE_MB and 251 starts LINE_DOD.
    // If IMPMR cannot be made the import still goes on, because the parser reads `bytes` and not
    // this cursor.
    if (fresh_cursor(s, "IMPMR", impmr))
      transfer::for_each_line(bytes, [&](std::string_view raw) {
        const std::string l = text::to_utf8(raw, text::CodePage::Win1250);
        s.append_blank("IMPMR");
        s.replace("IMPMR", {{"line_mb", Value(text::substr(l, 0, 250))},
                            {"line_dod", Value(text::substr(l, 250, 250))}});
        return true;
      });
  }
  in.unlock(store::locks::kOpenModeByte, 1);
  const DealerFile f = read_dealer_file(cx, bytes, check, force_vat);
  // Looked up by name, since IMPMR may not have been created.
  if (const int impmr = s.area_of("IMPMR")) s.close(impmr);
  if (dropped) *dropped = f.dropped;
  return dealer_cursors(cx, f) ? DealerRead::Ok : DealerRead::Held;
}

}  // namespace qel::stock
