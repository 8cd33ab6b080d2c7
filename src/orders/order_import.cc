/*
 * Brings an order file from the import folder into the rows of IMPT and ties those rows to goods
 * cards in CN. Listing fills IMPN, choose takes a file and its format from it, and read claims the
 * file, decodes it and appends the rows. From then on read_ blocks another choice or read until
 * drop or cancel. accept settles the items and gives the file its read name, while drop, cancel
 * and the destructor put back a file still claimed; an empty claimed_ means that none is held.
 */
#include "orders/order_import.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "orders/order_file_readers.h"
#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/core/error.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/import_check.h"
#include "shell/lib/file_helpers.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/exchange/order_files.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace fs = std::filesystem;

using trade::num;
using trade::txt;

namespace {

constexpr const char* kFiles = "IMPN";
constexpr const char* kRows = "IMPT";
constexpr const char* kNic = "Nic z tego...";
constexpr size_t kLineMax = 150;
constexpr size_t kNameMax = 40;
constexpr int kXlsColumns = 13;

std::string upper(std::string_view s) {
  return text::upper(std::string(s));
}

bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The claim prefix of order_files.h: a file being read by some station.
bool claimed_name(const std::string& name) {
  return name.rfind(".qel_", 0) == 0;
}

void file_time(const fs::path& p, Date& d, std::string& hms) {
  std::error_code ec;
  const auto ft = fs::last_write_time(p, ec);
  // On failure the date and hour stay as the caller set them, so the file is still listed, only
  // without them.
  if (ec) return;
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(ft));
  std::tm tm{};
  localtime_r(&t, &tm);
  d = Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value_or(Date());
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  hms = buf;
}

// Reads the sheet as thirteen text columns, K1 to K13, and leaves numbers to text_number. The
// layouts address these columns from 0.
std::vector<std::vector<std::string>> xls_cells(Context& cx, const fs::path& file) {
  store::Structure fields;
  for (int i = 1; i <= kXlsColumns; ++i) {
    store::FieldDef d;
    store::parse_field_line("K" + std::to_string(i) + ",C,60", d);
    fields.push_back(d);
  }
  std::vector<std::vector<std::string>> out;
  transfer::append_from_xls(
      file, fields,
      [&](transfer::Row& row) {
        std::vector<std::string> cells;
        for (const Value& v : row) cells.push_back(text::rtrim(v.text()));
        out.push_back(std::move(cells));
        return true;
      },
      cx.errors());
  return out;
}

std::string cell(const std::vector<std::string>& row, size_t i) {
  // A short row yields empty text for the cells it lacks. That reads as quantity 0, which drops
  // the row in both layouts.
  return i < row.size() ? row[i] : std::string();
}

}  // namespace

// Goes by the name alone, in either case: "zamo0012.txt" is I, "a.cso" is KEB, and whatever
// matches no test, such as "lista.txt", is MB.
ImportFormat format_of(std::string_view name) {
  const std::string n = upper(name);
  if (n.rfind("ZAMO", 0) == 0 && ends_with(n, "TXT")) return ImportFormat::I;
  if (ends_with(n, "XLS")) return ImportFormat::XLS;
  if (ends_with(n, "CSO") || ends_with(n, "CSD")) return ImportFormat::KEB;
  return ImportFormat::MB;
}

// Reads the number at the start of a text and ignores what follows: "12.5 szt" gives 12.5, "1e5"
// gives 1 and "1.2.3" gives 1.2. Text that does not begin with a number gives 0, which the layouts
// use to skip headings.
double text_number(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  size_t j = i;
  if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
  bool point = false, digits = false;
  for (; j < s.size(); ++j) {
    if (s[j] >= '0' && s[j] <= '9') {
      digits = true;
    } else if (s[j] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  // Only the accepted part is copied, because strtod needs a closing zero and would itself read
  // forms such as "1e5" further.
  return std::strtod(std::string(s.substr(i, j - i)).c_str(), nullptr);
}

// Decodes a text file whose first line must begin with "##". No value means the file is not of
// this format; an empty list means it is, but holds no items.
std::optional<std::vector<ImportRow>> read_format_i(std::string_view bytes) {
  const std::string utf8 = text::to_utf8(bytes, text::CodePage::Win1250);
  std::vector<std::string> lines;
  size_t at = 0;
  // The "<=" also takes the piece after the last line end, so a final line without one is kept and
  // empty input gives one empty line.
  while (at <= utf8.size()) {
    size_t end = utf8.find_first_of("\r\n", at);
    if (end == std::string::npos) end = utf8.size();
    lines.push_back(text::left(utf8.substr(at, end - at), kLineMax));
    // CR and LF together end one line; either of them alone ends a line too.
    if (end < utf8.size() && utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n')
      ++end;
    at = end + 1;
  }
  if (lines.empty() || lines.front().rfind("##", 0) != 0) return std::nullopt;
  std::vector<ImportRow> rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("##", 0) == 0 || l.find(';') == std::string::npos) continue;
    // The first seven characters are dropped: "0000001ABC-12;5;x" leaves "ABC-12;5;x", hence code
    // "ABC-12" and quantity 5.
    const std::string data = text::substr(l, 7);
    const size_t semi = data.find(';');
    if (semi == std::string::npos) continue;  // the ";" stood in the first seven columns
    ImportRow r;
    r.kod_prod = text::left(data.substr(0, semi), 20);
    const std::string rest = data.substr(semi + 1);
    // With no second ";" the whole remainder is read as the quantity.
    r.ilosc = text_number(rest.substr(0, rest.find(';')));
    rows.push_back(r);
  }
  return rows;
}

// Layout with code, quantity and item number in the first three columns. A row "ABC", "5", "123.7"
// gives code ABC, quantity 5 and item 123.
std::vector<ImportRow> rows_of_layout1(const std::vector<std::vector<std::string>>& cells) {
  std::vector<ImportRow> rows;
  for (const auto& c : cells) {
    const std::string q = text::alltrim(cell(c, 1));
    const double il = text_number(q);
    const double ind = text_number(cell(c, 2));
    // Headings and blank rows go out here, as their quantity reads as 0. Quantities above 999999
    // and item numbers longer than eight digits are skipped as well.
    if (il == 0 || il > 999999 || ind > 99999999) continue;
    ImportRow r;
    r.kod_prod = text::left(cell(c, 0), 20);
    r.ilosc = il;
    r.indeks = std::trunc(ind);
    rows.push_back(std::move(r));
  }
  return rows;
}

// Layout with the code in the fourth column, then name in the fifth, quantity in the eighth and
// price in the twelfth. It has no item number, so accept has the code to go by.
std::vector<ImportRow> rows_of_layout2(const std::vector<std::vector<std::string>>& cells) {
  std::vector<ImportRow> rows;
  for (const auto& c : cells) {
    const double il = text_number(cell(c, 7));
    if (il == 0) continue;
    ImportRow r;
    // The first character of the cell is left out and at most 19 are kept: "XABC123" gives
    // "ABC123".
    r.kod_prod = text::substr(text::left(cell(c, 3), 20), 1, 19);
    r.nazwa = text::left(cell(c, 4), 50);
    r.ilosc = il;
    r.cenas = text_number(cell(c, 11));
    rows.push_back(std::move(r));
  }
  return rows;
}

fs::path accepted_name(const fs::path& file) {
  std::string s = file.string();
  // "zamo0012.txt" becomes "zamo0012._xt", which fits none of the masks, so a file once accepted
  // is no longer listed.
  if (s.size() >= 3) s[s.size() - 3] = '_';
  return s;
}

OrderImport::OrderImport(Context& cx, std::string tp, double ktr, int pust)
    : cx_(cx), tp_(std::move(tp)), ktr_(ktr), pust_(pust) {}

OrderImport::~OrderImport() {
  // Closing the import after a read that was not accepted returns the file to its folder.
  give_back();
}

std::string OrderImport::keb_pattern() const {
  return customer_order() ? "*.cso" : "*.csd";
}

void OrderImport::open() {
  shell::settings::read_group(cx_, shell::settings::groups::kImpz);
  folder_ = text::alltrim(trade::var_text(cx_, "impz_pth"));
  patterns_ =
      std::string("*.xfr, *.nbz, *.vaz, *.ecz, ") + keb_pattern() + ", *.xls i zamo????.txt";
  list_files();
}

void OrderImport::save_folder(const std::string& folder) {
  // The group is read again before it is written, so that only the folder changes and the other
  // settings go back as they were stored.
  shell::settings::read_group(cx_, shell::settings::groups::kImpz);
  folder_ = text::alltrim(folder);
  trade::set_var(cx_, "impz_pth", Value(folder_));
  shell::settings::write_group(cx_, shell::settings::groups::kImpz);
  list_files();
}

void OrderImport::set_patterns(const std::string& p) {
  patterns_ = p;
  list_files();
}

fs::path OrderImport::folder_path() const {
  return trade::data_path(cx_, folder_);
}

void OrderImport::list_files() {
  store::Session& s = *cx_.session;
  // Cleared before the early returns, so a choice from the old list cannot outlive it.
  current_.clear();
  if (!trade::is_open(s, kFiles)) return;
  s.zap(kFiles);
  count_.clear();
  if (folder_.empty()) return;
  const fs::path dir = folder_path();
  std::vector<fs::path> all;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list and the count 0 instead of an exception.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec)) all.push_back(e.path());
  // A directory has no fixed order, so the names are sorted without regard to case.
  std::sort(all.begin(), all.end(), [](const fs::path& a, const fs::path& b) {
    return upper(a.filename().string()) < upper(b.filename().string());
  });
  const std::string wanted = upper(patterns_);
  std::vector<std::string> masks = {"*.xfr", "*.nbz",        "*.vaz",      "*.ecz",
                                    "*.xls", "zamo????.txt", keb_pattern()};
  size_t n = 0;
  for (const std::string& m : masks) {
    // The pattern text only switches the known masks on: "*.xls" in it lists the sheets, while a
    // mask outside the table adds nothing. Files come out grouped by mask and then by name.
    if (wanted.find(upper(m)) == std::string::npos) continue;
    for (const fs::path& p : all) {
      const std::string name = p.filename().string();
      if (claimed_name(name) || !shell::lib::mask_matches(name, m)) continue;
      Date d;
      std::string hms;
      file_time(p, d, hms);
      s.append_blank(kFiles);
      s.replace(kFiles, {{"nazwa", Value(text::left(name, kNameMax))},
                         {"rozmiar", Value(static_cast<double>(fs::file_size(p, ec)), 0)},
                         {"data", Value(d)},
                         {"godzina", Value(hms)}});
      ++n;
    }
  }
  count_ = "Ilość znalezionych plików - " + std::to_string(n);
  s.go_top(kFiles);
  // The first file becomes the current one; 0 stands for an empty list and leaves none chosen.
  choose(s.eof(kFiles) ? 0 : s.recno(kFiles));
}

void OrderImport::choose(uint32_t rec) {
  store::Session& s = *cx_.session;
  if (read_) return;  // the rows of a file are shown
  // Cleared before the tests, so a record that cannot be reached leaves no file chosen, and read
  // then returns false.
  current_.clear();
  if (!rec || !trade::is_open(s, kFiles) || !s.go(rec, kFiles) || s.eof(kFiles)) return;
  current_ = text::rtrim(txt(s, kFiles, "nazwa"));
  format_ = format_of(current_);
}

void OrderImport::append_rows(const std::vector<ImportRow>& rows) {
  store::Session& s = *cx_.session;
  // Rate for rows that bring none of their own. A rate of 0 given by the file is kept, since only
  // a missing one is replaced.
  const double vat = trade::var_num(cx_, "glob_vat_a", 23);
  for (const ImportRow& r : rows) {
    s.append_blank(kRows);
    s.replace(kRows, {{"kod_prod", Value(r.kod_prod)},
                      {"nazwa", Value(r.nazwa)},
                      {"ilosc", Value(r.ilosc, 3)},
                      {"indeks", Value(r.indeks, 0)},
                      {"cenas", Value(r.cenas, 2)},
                      {"cenar", Value(r.cenar, 2)},
                      {"cenaz", Value(r.cenaz, 2)},
                      {"waluta_s", Value(r.waluta_s)},
                      {"waluta_r", Value(r.waluta_r)},
                      {"typ_zam", Value(r.typ_zam)},
                      {"kontr_kat", Value(r.kontr_kat)},
                      {"kontr_nr", Value(r.kontr_nr, 0)},
                      {"kontr_dt", Value(r.kontr_dt)},
                      {"komentarz", Value(r.komentarz)},
                      {"kod", Value(r.kod)},
                      {"priorytet", Value(r.priorytet)},
                      {"kontrahent", Value(r.kontrahent.value_or(ktr_), 0)},
                      {"vat", Value(r.vat.value_or(vat), 0)}});
  }
  s.go_top(kRows);
}

bool OrderImport::read() {
  store::Session& s = *cx_.session;
  if (read_ || current_.empty() || !trade::is_open(s, kRows)) return false;
  std::string path = folder_;
  if (!path.empty() && path.back() != '\\') path += "\\";
  path += current_;
  // The test covers the whole path, so a blank in the folder refuses the file too.
  if (path.find(' ') != std::string::npos) {
    tell(cx_, "Nazwa pliku nie może zawierać spacji...", kNic, 3);
    return false;
  }
  file_ = trade::data_path(cx_, path);
  std::error_code ec;
  // A file another station claimed is gone from its place: it is refused here.
  std::optional<fs::path> claimed;
  if (fs::is_regular_file(file_, ec)) claimed = trade::claim_file(file_);
  if (!claimed) {
    tell(cx_, "Nie mogę odnaleźć pliku z zamówieniem...", kNic, 3);
    return false;
  }
  // From here on the object holds the file, so a refusal below has to call give_back before it
  // returns.
  claimed_ = *claimed;
  trade::AreaGuard guard(cx_);
  s.zap(kRows);
  std::vector<ImportRow> rows;
  switch (format_) {
    case ImportFormat::I: {
      auto got = read_format_i(trade::read_bytes(claimed_));
      if (!got) {
        tell(cx_, "Plik niezgodny z definicją, brak znaku '##' w pierwszej linii...", kNic, 4);
        give_back();
        return false;
      }
      rows = std::move(*got);
      break;
    }
    case ImportFormat::XLS: {
      const auto cells = xls_cells(cx_, claimed_);
      rows = rows_of_layout1(cells);
      // The second layout is tried only when the first finds no row, so one fitting row is enough
      // to settle on the first.
      if (rows.empty()) rows = rows_of_layout2(cells);
      break;
    }
    case ImportFormat::KEB:
    case ImportFormat::MB: {
      auto got = read_outside(trade::read_bytes(claimed_));
      // read_outside has already told the user why, so no second message is given here.
      if (!got) {
        give_back();
        return false;
      }
      rows = std::move(*got);
      break;
    }
  }
  append_rows(rows);
  // Set only after the rows are in; a refused file leaves it false, and another can be chosen at
  // once. A file without items still counts as read.
  read_ = true;
  return true;
}

std::optional<std::vector<ImportRow>> OrderImport::read_outside(const std::string& bytes) {
  store::Session& s = *cx_.session;
  if (format_ == ImportFormat::KEB) {
    const KebFile f = keb_file(bytes);
    if (f.damage) {
      tell(cx_, text::refusal_text(current_, *f.damage), kNic, 4);
      return std::nullopt;
    }
    std::vector<std::string> refused;
    // Kits are looked for beside the file's original place, not its claimed one. A refused kit
    // file is only reported, and the order is read on.
    const std::vector<KitRow> kits = kit_rows(file_.parent_path(), refused);
    for (const std::string& t : refused) tell(cx_, t, kNic, 4);
    // Done before the test below, so the kits are defined even when the order itself is then
    // refused.
    define_kits(cx_, kits);
    if (customer_order() && pust_ == 1) {
      tell(cx_,
           "Nie możesz dogrywać zamówień z pliku do wcześniej sporządzanych - otwórz nowe "
           "zamówienie...",
           kNic, 4);
      return std::nullopt;
    }
    return read_keb(cx_, f.records, kits, {customer_order(), ktr_, fix_ktr_});
  }
  const MbFile f = mb_file(bytes, ends_with(upper(current_), ".XFR"));
  if (f.damage) {
    tell(cx_, text::refusal_text(current_, *f.damage), kNic, 4);
    return std::nullopt;
  }
  // The raw lines are kept only when the window has made IMPMR; the rows do not depend on it.
  if (trade::is_open(s, "IMPMR")) {
    s.zap("IMPMR");
    for (const std::string& l : f.raw) {
      s.append_blank("IMPMR");
      s.replace("IMPMR", {{"line_mb", Value(l)}});
    }
  }
  return read_mb(cx_, f.lines, ktr_);
}

// Gives each row its item by the first way that works: the item number, then the code, then a new
// card made from the row. What a found card says replaces the name and code from the file.
bool OrderImport::accept(bool reserve) {
  store::Session& s = *cx_.session;
  if (!read_) return false;
  trade::AreaGuard guard(cx_);
  // The records are listed first, because the loop changes rows and makes cards while it goes
  // through them.
  std::vector<uint32_t> recs;
  for (bool more = s.go_top(kRows); more && !s.eof(kRows); more = s.skip(1, kRows))
    recs.push_back(s.recno(kRows));
  const Date today = cx_.clock().today();
  for (uint32_t r : recs) {
    s.go(r, kRows);
    double ind = num(s, kRows, "indeks");
    const std::string kod = text::rtrim(txt(s, kRows, "kod_prod"));
    std::string nazwa, code = kod;
    // Looks the code up in capitals, padded to 20. A hit takes number, name and code from the
    // card; a miss changes none of them, so it can be tried twice.
    auto by_code = [&] {
      if (!trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(kod), 20)))) return false;
      ind = num(s, "CN", "indeks");
      nazwa = txt(s, "CN", "nazwa");
      code = txt(s, "CN", "kod_prod");
      return true;
    };
    if (ind != 0 && trade::seek_index(s, "CN", ind)) {
      nazwa = txt(s, "CN", "nazwa");
      code = txt(s, "CN", "kod_prod");
    } else if (kod.empty()) {
      // A row with neither a known number nor a code keeps its number and makes no card.
      nazwa = "towar nieznany";
    } else if (!by_code()) {
      // Another station may have made the card meanwhile: looked for again under the lock.
      trade::FileLock lock(s, "CN");
      // A card is made only with the lock held and the code still missing. When the second search
      // finds it, that card is used and no duplicate arises.
      if (lock.held() && !by_code()) {
        s.go(r, kRows);
        const std::string flag = text::left(txt(s, kRows, "kod"), 1);
        // A blank, the first character of kod or a blank, then grupa: "A" and "12" give " A12".
        const std::string uzup =
            " " + (flag.empty() ? std::string(" ") : flag) + txt(s, kRows, "grupa");
        nazwa = text::rtrim(txt(s, kRows, "nazwa"));
        ind = trade::new_goods_card(cx_, {{"data_rej", Value(today)},
                                          {"nazwa", Value(nazwa)},
                                          {"kod_prod", Value(kod)},
                                          {"vat", trade::val(s, kRows, "vat")},
                                          {"uzup", Value(uzup)},
                                          {"kod_dostaw", Value(kod)}});
      }
    }
    // The pointer is put back on the row before writing, whatever the search or the new card has
    // moved.
    s.go(r, kRows);
    s.replace(kRows,
              {{"indeks", Value(ind, 0)}, {"nazwa", Value(nazwa)}, {"kod_prod", Value(code)}});
  }
  // Reservations are passed on for customer orders only; for a supplier order the value is false
  // even when `reserve` is true.
  trade::set_var(cx_, "rob_rez", Value(customer_order() && reserve));
  // The claimed file takes its read name; one already there goes first.
  trade::settle_file(claimed_, accepted_name(file_));
  // The file now has its read name; with this empty, a later give_back or the destructor will not
  // put it back.
  claimed_.clear();
  s.go_top(kRows);
  return true;
}

void OrderImport::give_back() {
  // Nothing is held before a read, after accept or after an earlier return, so a repeated call
  // does nothing.
  if (claimed_.empty()) return;
  trade::put_back(claimed_, file_);
  claimed_.clear();
}

void OrderImport::drop() {
  store::Session& s = *cx_.session;
  if (trade::is_open(s, kRows)) s.zap(kRows);
  // The order matters: list_files skips claimed names, so the file must be back first, and choose
  // does nothing while read_ is true, so the flag must fall before the list is made.
  give_back();
  read_ = false;
  list_files();
}

// Undoes a read as drop does, but leaves the list and the current file as they are.
void OrderImport::cancel() {
  store::Session& s = *cx_.session;
  if (trade::is_open(s, kRows)) s.zap(kRows);
  give_back();
  read_ = false;
}

}  // namespace qel::orders
