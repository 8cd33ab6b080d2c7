/*
 * Runs one parts catalogue query from the launch of the client to the saved lines. start() clears
 * old answers and launches the program, and tick() is then called repeatedly until the answer file
 * or a downloaded list for the same VIN turns up. load() puts its lines into the work cursor
 * kList, price() matches them with the goods and adds up the totals, and save() copies them to REZ
 * or IMPT. The cursor is the state these steps share, so methods that drop rows or change the
 * price type of a loaded list run price() again. loaded_ switches off the timeout and is required
 * by save().
 */
#include "service/catalogue/epc_session.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/open/open_tables.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/os/case_path.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/catalogue/epc_answer.h"
#include "service/parts/part_goods.h"
#include "service/tables/work_cursor.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/prices.h"
#include "trade/documents/rates.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace fs = std::filesystem;

namespace {

using trade::num;
using trade::txt;
using trade::val;

// KOD to INFO3 come from the answer with the widths its parser cuts to, FLAGA and KOD_PROD are cut
// from KOD by load(), and the remaining columns stay blank until price() finds the goods.
const store::Structure kListFields = {
    {"KOD", 'C', 20},      {"NAZWA", 'C', 50},    {"ILOSC", 'N', 10},      {"INFO1", 'C', 50},
    {"INFO2", 'C', 50},    {"INFO3", 'C', 50},    {"FLAGA", 'C', 1},       {"KOD_PROD", 'C', 20},
    {"UZUP", 'C', 10},     {"STAN", 'N', 12, 2},  {"STAN_DP", 'N', 12, 2}, {"CENAS", 'N', 12, 2},
    {"CENAZ", 'N', 12, 2}, {"KWOTA", 'N', 12, 2}, {"INDEKS", 'N', 8},      {"VAT", 'N', 2},
    {"CEN_Z", 'N', 12, 2}, {"CEN_D", 'N', 12, 2}, {"WALUTA", 'C', 9},      {"JEDN_MIARY", 'C', 6}};

constexpr const char* kList = kEpcList;

// The fraction is dropped before padding: 7 with n = 2 gives "07".
std::string zeros(double v, size_t n) {
  return text::pad_left(std::to_string(static_cast<long long>(v)), n, '0');
}

// An unreadable file gives empty text, which parses to no lines at all. The file's bytes are taken
// as Windows-1250 and handed on as UTF-8, the form in which the parser and the VIN search need
// them.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return text::to_utf8(all.str(), text::CodePage::Win1250);
}

// Unit cost of the MG row that is current, so the caller must have found the card first. With
// stock it is value over quantity: stan_wz 150 and stan 10 give 15. With none the division is
// impossible, and cenaz, or cenad when that is zero too, stands in.
double card_cost(store::Session& s) {
  const double stan = num(s, "MG", "stan");
  if (stan != 0) return num(s, "MG", "stan_wz") / stan;
  if (const double z = num(s, "MG", "cenaz"); z != 0) return z;
  return num(s, "MG", "cenad");
}

// Leaves MG on the card of the goods, making one that holds just the index when there is none, so
// that save() can lock and read it in either case.
bool stock_card(store::Session& s, double ind) {
  if (trade::seek_index(s, "MG", ind)) return true;
  return s.append_blank("MG") && s.replace("MG", {{"indeks", Value(ind, 0)}});
}

// The fields a caller's table has: IMPT takes the caller's line structure,
// and a sibling's table its own.
trade::Fields present(store::Session& s, const char* alias, trade::Fields f) {
  // Columns the table lacks are dropped from the list, so one field list serves tables of
  // different structure. A table that is not open gives an empty list.
  store::WorkArea* wa = s.area(alias);
  if (!wa || !wa->table) return {};
  std::erase_if(f, [&](const auto& p) { return wa->table->field_index(p.first) < 0; });
  return f;
}

// CN is moved to the goods before the price is asked for and stays there afterwards; save() reads
// uzup from that row.
double price_at(Context& cx, double ind, const std::string& type) {
  trade::seek_index(*cx.session, "CN", ind);
  return text::val(trade::test_cena(cx, ind, type));
}

}  // namespace

// A missing argument, or one of the wrong type, counts as empty text or zero, so a short argument
// list is accepted. Positions 3 and 6 are not read.
EpcArgs epc_args(const std::vector<Value>& a) {
  auto t = [&](size_t i) { return i < a.size() && a[i].is_text() ? a[i].text() : std::string(); };
  auto n = [&](size_t i) { return i < a.size() && a[i].is_number() ? a[i].number() : 0.0; };
  EpcArgs e;
  e.kind = text::upper(text::alltrim(t(0)));
  e.pozycja = n(1);
  e.zlecenie = n(2);
  e.typ_ceny = t(4);
  e.rabat = n(5);
  e.typ_zlec = text::alltrim(t(7));
  e.vin = text::alltrim(t(8));
  return e;
}

// The whole trimmed text must be one character of the set: " 3 " gives "3", while "12" and a small
// "h" both give "D".
std::string epc_price_type(const std::string& t) {
  const std::string s = text::alltrim(t);
  if (s.size() == 1 && std::string("DH1234567890").find(s[0]) != std::string::npos) return s;
  return "D";
}

// For kind VUD the VIN is read from the MAIN row found by pozycja, and the one passed in is
// ignored. When that row is not found vin_ stays empty, which start() later answers with BadVin.
EpcSession::EpcSession(Context& cx, EpcArgs args) : cx_(cx), args_(std::move(args)) {
  price_type_ = epc_price_type(args_.typ_ceny);
  trade::set_var(cx_, "glob_cen", Value(price_type_));
  store::Session& s = *cx_.session;
  if (args_.kind == "VUD") {
    trade::AreaGuard guard(cx_);
    if (trade::is_open(s, "MAIN") &&
        trade::seek_in(s, "MAIN", 7, Value(text::str(args_.pozycja, 6))))
      vin_ = text::alltrim(txt(s, "MAIN", "nr_nadwoz"));
  } else {
    vin_ = args_.vin;
  }
  // Numbers 1 to 99 are tried and the search ends after ten warehouses found, not at number ten,
  // so gaps in the numbering do no harm.
  for (int n = 1; n <= 99 && warehouses_.size() < 10; ++n) {
    const std::string nn = zeros(n, 2);
    std::error_code ec;
    if (fs::exists(
            store::find_case_insensitive(cx_.data_dir() / ("MAG_" + nn) / ("QEL_" + nn + ".DBC")),
            ec))
      warehouses_.push_back(n);
  }
  list_cursor();
  warehouse_ = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  rate_ = trade::ask_krs(cx_, text::alltrim(trade::var_text(cx_, "cen_waluta")));
}

void EpcSession::list_cursor() {
  work_cursor(*cx_.session, kList, kListFields, kEpcListArea);
}

std::string EpcSession::caption() const {
  return "Dane z EPC (kurs: " + text::alltrim(text::str(rate_, 12, 6)) + " zł/" +
         text::alltrim(trade::var_text(cx_, "cen_waluta")) + ")";
}

// A number below 1 or without its DBC file is refused before anything is changed, so the session
// goes on with the warehouse it had.
bool EpcSession::choose_warehouse(int n) {
  if (n < 1) return false;
  const std::string nn = zeros(n, 2);
  std::error_code ec;
  if (!fs::exists(
          store::find_case_insensitive(cx_.data_dir() / ("MAG_" + nn) / ("QEL_" + nn + ".DBC")),
          ec))
    return false;
  rate_ = trade::ask_krs(cx_, text::alltrim(trade::var_text(cx_, "cen_waluta")));
  ui::Notice wait;
  if (cx_.dialogs)
    wait = cx_.dialogs->notice("Inicjowanie magazynu numer: " + std::to_string(n) + ", czekaj...");
  if (!data::open_mag(cx_, n, true)) {
    wait.close();
    if (cx_.dialogs)
      cx_.dialogs->tell("Uruchom program ponownie...", "Błąd otwarcia danych... " +
                                                           trade::var_text(cx_, "glob_file") +
                                                           " magazyn: " + text::str(n, 2));
    // After a failed opening the user is told to start the program again, and it is closed here if
    // a quit handler is set; warehouse_ keeps its old number.
    if (auto& quit = data::runtime(cx_).quit) quit();
    return false;
  }
  warehouse_ = n;
  // Stock and cost in the list were read before the change, so the rows are priced again from the
  // tables just opened.
  price();
  return true;
}

// Order 1234 gives "001234" and so the file ew001234.txt. Kinds other than VUD share the number
// 000000.
std::string EpcSession::order_digits() const {
  return zeros(args_.kind == "VUD" ? args_.zlecenie : 0, 6);
}

// Needs result_ and error_, which start() sets beforehand. The arguments are separate strings, so
// a path with blanks needs no quoting. With an empty runner the program itself comes first in the
// list.
std::vector<std::string> EpcSession::command() const {
  const std::string pth = text::alltrim(trade::var_text(cx_, "wis_pth"));
  const fs::path dir = pth.empty() ? fs::path() : shell::settings::native_folder(cx_, pth);
  std::string program = "ewanapi.exe";
  if (!dir.empty()) {
    const fs::path found = shell::settings::file_in(dir, "ewanapi.exe");
    program = (found.empty() ? dir / "ewanapi.exe" : found).string();
  }
  // The client is a Windows program: the setting names what runs it here.
  std::string runner = text::alltrim(trade::var_text(cx_, "wis_run", "wine"));
  std::vector<std::string> argv;
  if (!runner.empty()) argv.push_back(runner);
  argv.insert(argv.end(),
              {program, "-V", vin_, "-S", result_.string(), "-err", error_.string(), "-application",
               "EPC-Net", "-userid", text::alltrim(trade::var_text(cx_, "has_wis_user")),
               "-userpwd", text::alltrim(trade::var_text(cx_, "has_wis_pass"))});
  return argv;
}

// Maps each .xfr file of the download folder, in whatever letter case, to its time of writing;
// start() keeps one such picture and tick() compares later ones with it. Without a download
// setting the data folder is searched, and a folder that does not exist gives an empty map.
std::map<std::string, fs::file_time_type> EpcSession::download_lists() const {
  std::map<std::string, fs::file_time_type> out;
  const std::string down = text::alltrim(trade::var_text(cx_, "has_down"));
  const fs::path dir = down.empty() ? cx_.data_dir() : shell::settings::native_folder(cx_, down);
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (text::lower(e.path().extension().string()) == ".xfr")
      out[e.path().string()] = e.last_write_time(ec);
  return out;
}

EpcSession::Start EpcSession::start() {
  if (started_) return Start::Started;
  started_ = true;
  const std::string home = text::alltrim(trade::var_text(cx_, "has_folder"));
  const fs::path user = home.empty() ? fs::path() : shell::settings::native_folder(cx_, home);
  std::error_code ec;
  folder_ = user.empty() ? fs::path() : user / "epc_wis";
  if (!folder_.empty()) {
    fs::create_directories(folder_, ec);
    // The replace option sets the rights to exactly the owner's, so group and others lose any they
    // had on the folder.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (folder_.empty() || !fs::is_directory(folder_, ec)) {
    status_ =
        "brak foldera użytkownika: " + (folder_.empty() ? home + "\\epc_wis" : folder_.string());
    return Start::NoFolder;
  }
  result_ = folder_ / ("ew" + order_digits() + ".txt");
  error_ = folder_ / ("ee" + order_digits() + ".txt");
  // tick() takes any file under this name as the answer, so one left from an earlier query of the
  // same order has to go before the client is started.
  fs::remove(result_, ec);
  fs::remove(error_, ec);
  // Taken before the launch; taken later, it could already hold the new list, and tick() would
  // pass over it as an old one.
  seen_lists_ = download_lists();
  counted_from_ = static_cast<double>(cx_.clock().ticks_ms());
  if (!valid_vin(vin_)) {
    status_ = "Numer VIN ma niewłaściwą długość...";
    return Start::BadVin;
  }
  device::Command c;
  c.argv = command();
  c.work_dir = folder_;
  if (!shell::services::state(cx_).programs->start(c)) return Start::NotStarted;
  status_ = text::ttoc(cx_.clock().now()) + " - wysyłam zapytanie...\nczekam od odpowiedź...";
  return Start::Started;
}

// Starts the idle time afresh, pushing back the moment at which tick() gives up.
void EpcSession::touch() {
  counted_from_ = static_cast<double>(cx_.clock().ticks_ms());
}

double EpcSession::elapsed() const {
  return (static_cast<double>(cx_.clock().ticks_ms()) - counted_from_) / 1000.0;
}

// One poll. The idle limit is tested first, then the answer file, then the error file and last the
// downloaded lists; the first one that applies decides the result.
EpcSession::Tick EpcSession::tick() {
  const std::string now = text::ttoc(cx_.clock().now());
  if (!loaded_ && elapsed() > kEpcIdleSeconds) {
    status_ += "\n...znudziło mi się...";
    return Tick::TimedOut;
  }
  if (loaded_ && elapsed() > kEpcIdleSeconds) touch();  // a list is never dropped by the idle time
  status_ = now + "\nczekam na dane z EPC... ";
  std::error_code ec;
  if (!result_.empty() && fs::exists(result_, ec)) {
    status_ = now + "\nwczytano...";
    load(result_);
    // Removed once read, or the next tick would load the same answer again.
    fs::remove(result_, ec);
    return Tick::Loaded;
  }
  if (!error_.empty() && fs::exists(error_, ec)) {
    fs::remove(error_, ec);
    return Tick::Waiting;
  }
  // An empty search text is found in any file, so without this test a session with no VIN would
  // take, and delete, the first new list it met.
  if (!valid_vin(vin_)) return Tick::Waiting;
  bool any = false;
  for (const auto& [path, when] : download_lists()) {
    auto it = seen_lists_.find(path);
    // A list counts as old while both its path and its time match the first picture; one written
    // again under the same name is read.
    if (it != seen_lists_.end() && it->second == when) continue;  // there before the call
    if (read_text(path).find(vin_) == std::string::npos) continue;
    load(path);
    fs::remove(path, ec);
    any = true;
  }
  return any ? Tick::Loaded : Tick::Waiting;
}

// Also marks the list as loaded when the file is gone; the cursor is then priced without new rows.
void EpcSession::load(const fs::path& file) {
  list_cursor();
  loaded_ = true;
  file_lines_ = 0;
  store::Session& s = *cx_.session;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    price();
    return;
  }
  for (const EpcLine& l : parse_epc_answer(read_text(file), &file_lines_)) {
    // A failed append ends the reading, and the rows entered so far are still priced.
    if (!s.append_blank(kList)) break;
    // The first of the 20 characters is the flag and the other 19 are the part code: "A1234567"
    // gives flaga "A" and kod_prod "1234567", padded with blanks.
    s.replace(kList, {{"kod", Value(l.kod)},
                      {"nazwa", Value(l.nazwa)},
                      {"ilosc", Value(l.ilosc, 0)},
                      {"info1", Value(l.info1)},
                      {"info2", Value(l.info2)},
                      {"info3", Value(l.info3)},
                      {"flaga", Value(text::left(l.kod, 1))},
                      {"kod_prod", Value(text::substr(l.kod, 1, 19))}});
  }
  s.go_top(kList);
  price();
}

// Fills the goods columns of each row and rebuilds both totals from nothing, so it can be run
// after any change to the list. The totals are cleared before the test for an open list, and
// without one they read zero.
void EpcSession::price() {
  store::Session& s = *cx_.session;
  net_ = gross_ = 0;
  if (!trade::is_open(s, kList)) return;
  trade::AreaGuard guard(cx_);
  // The pass moves the cursor, so the row the user stands on is remembered here and gone back to
  // at the end.
  const uint32_t at = s.recno(kList);
  for (bool m = s.go_top(kList); m && !s.eof(kList); m = s.skip(1, kList)) {
    const PartGoods g = goods_of_part(cx_,
                                      {catalogue_code(txt(s, kList, "kod_prod")),
                                       txt(s, kList, "flaga"), text::rtrim(txt(s, kList, "nazwa"))},
                                      PartVariant::Catalogue);
    // A part with no goods behind it keeps its columns as they are and adds nothing to the totals.
    if (g.indeks == 0) continue;
    // The VAT rate, and uzup and the unit below, come from the CN row as goods_of_part leaves it,
    // so no seek in CN may be put in between.
    const double vat = num(s, "CN", "vat");
    std::string waluta;
    double cen_d = 0;
    if (trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", g.indeks)) {
      cen_d = num(s, "DEW", "cenar");
      waluta =
          text::alltrim(txt(s, "DEW", "waluta")) + " / " + text::alltrim(txt(s, "DEW", "waluta_r"));
    }
    // The currency pair is cut to the nine characters of its column, which two three-letter codes
    // fill exactly: "EUR / PLN".
    trade::Fields f = {{"indeks", Value(g.indeks, 0)},
                       {"nazwa", Value(g.nazwa)},
                       {"vat", Value(vat, 0)},
                       {"uzup", val(s, "CN", "uzup")},
                       {"jedn_miary", val(s, "CN", "jedn_miary")},
                       {"cen_z", Value(g.cena, 2)},
                       {"cen_d", Value(cen_d, 2)},
                       {"waluta", Value(text::left(waluta, 9))}};
    // Without a stock card these three columns are not written at all.
    if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", g.indeks)) {
      f.push_back({"stan", Value(num(s, "MG", "stan"), 2)});
      f.push_back({"stan_dp", Value(num(s, "MG", "stan_dp"), 2)});
      f.push_back({"cenaz", Value(card_cost(s), 2)});
    }
    const double cenas = price_at(cx_, g.indeks, price_type_);
    const double kwota = text::r2(num(s, kList, "ilosc") * cenas);
    f.push_back({"cenas", Value(cenas, 2)});
    f.push_back({"kwota", Value(kwota, 2)});
    s.replace(kList, f);
    net_ += kwota;
    // VAT is rounded row by row, so the total is the sum of rounded amounts: 3 pieces at 12.35 are
    // 37.05 net, and 23% makes that 45.57. A negative rate counts as 0.
    gross_ += text::r2(kwota * (100 + std::max(0.0, vat)) / 100);
  }
  if (at != 0) s.go(at, kList);
  // Adding many doubles leaves tiny binary remainders, which this last rounding takes off.
  net_ = text::r2(net_);
  gross_ = text::r2(gross_);
}

// glob_cen is kept equal to price_type_. Before a list is loaded the type is just stored, since
// load() prices with it anyway.
void EpcSession::set_price_type(const std::string& t) {
  price_type_ = epc_price_type(t);
  trade::set_var(cx_, "glob_cen", Value(price_type_));
  if (loaded_) price();
}

void EpcSession::remove_current() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kList) || s.eof(kList)) return;
  s.delete_record(kList);
  // The pointer is moved off the deleted row to the next one, or to the last when there is none
  // after it; price() then comes back to that row.
  s.skip(1, kList);
  if (s.eof(kList)) s.go_bottom(kList);
  price();
}

// Drops the parts that REZ already holds for this order. Without REZ nothing is dropped and the
// list is just priced again.
void EpcSession::remove_taken() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kList)) return;
  if (trade::is_open(s, "REZ")) {
    trade::AreaGuard guard(cx_);
    for (bool m = s.go_top(kList); m && !s.eof(kList); m = s.skip(1, kList)) {
      // The key is 20 characters, three numbers right-aligned in 6, 6 and 8 places. Quantity is no
      // part of it, so a part reserved in another amount is dropped too.
      const std::string key = text::str(args_.pozycja, 6) + text::str(args_.zlecenie, 6) +
                              text::str(num(s, kList, "indeks"), 8);
      if (trade::seek_in(s, "REZ", 1, Value(key))) s.delete_record(kList);
    }
  }
  s.go_top(kList);
  price();
}

// Works on matched rows alone, as a row with index 0 has no goods to rename. If the CN row cannot
// be locked, the new name stays in the list and CN keeps its own.
void EpcSession::rename_current(const std::string& nazwa) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kList) || s.eof(kList)) return;
  const double ind = num(s, kList, "indeks");
  if (ind == 0) return;
  s.replace(kList, {{"nazwa", Value(nazwa)}});
  trade::AreaGuard guard(cx_);
  if (trade::seek_index(s, "CN", ind)) {
    trade::RecordLock lock(s, "CN");
    if (lock.held()) s.replace("CN", {{"nazwa", Value(nazwa)}});
  }
}

// Kind VUD writes to REZ and reserves stock; the other kinds write to IMPT and leave stock as it
// is. The target must be open before the first row is touched. The list is closed and loaded_
// cleared only after a complete pass.
bool EpcSession::save() {
  store::Session& s = *cx_.session;
  if (!loaded_ || !trade::is_open(s, kList)) return false;
  const bool vud = args_.kind == "VUD";
  if (!vud && !trade::is_open(s, "IMPT")) return false;
  if (vud && !trade::is_open(s, "REZ")) return false;
  trade::AreaGuard guard(cx_);
  // Read once, so the rows of one save carry the same date and time.
  const DateTime now = cx_.clock().now();
  const std::string godz = trade::time_of_day(now);
  for (bool m = s.go_top(kList); m && !s.eof(kList); m = s.skip(1, kList)) {
    const double ilosc = num(s, kList, "ilosc"), ind = num(s, kList, "indeks");
    if (ilosc == 0) continue;
    trade::seek_index(s, "CN", ind);
    const std::string kod_prod = txt(s, kList, "kod_prod");
    double list_price = price_at(cx_, ind, "D");
    // With no "D" price of its own, the goods take the supplier's, converted at the session's
    // rate: 12.50 at 4.30 gives 53.75. The whole code is compared after the seek, so a longer code
    // that merely begins alike gives no price.
    if (list_price == 0 && trade::is_open(s, "CEN_ZEW") &&
        trade::seek_in(s, "CEN_ZEW", 1, Value(text::alltrim(kod_prod))) &&
        text::alltrim(txt(s, "CEN_ZEW", "kod_prod")) == text::alltrim(kod_prod))
      list_price = text::r2(num(s, "CEN_ZEW", "cena_d") * rate_);
    const double sale = price_at(cx_, ind, price_type_);
    if (vud) {
      double rz = 0, cost = 0;
      if (stock_card(s, ind)) {
        trade::RecordLock lock(s, "MG");
        // Read again under the lock, because another workstation may have reserved from this card
        // since it was found.
        s.refresh_record("MG");
        // The smaller of the two stock figures counts, never below zero: with stan 8, stan_dp 5
        // and 7 wanted, 5 are reserved and stan_dp falls to 0. Order type K reserves nothing.
        const double available =
            std::max(0.0, std::min(num(s, "MG", "stan_dp"), num(s, "MG", "stan")));
        rz = args_.typ_zlec == "K" ? 0 : std::min(ilosc, available);
        if (rz != 0 && lock.held()) {
          s.replace("MG", {{"stan_dp", Value(trade::r3(num(s, "MG", "stan_dp") - rz), 3)}});
          s.flush();
        } else if (!lock.held()) {
          // Without the lock stan_dp was not lowered, so the REZ row must not claim a reservation.
          rz = 0;
        }
        cost = card_cost(s);
      }
      if (!s.append_blank("REZ")) return false;
      // ilosc holds the full quantity wanted and rezerwacja the part of it taken from stock, so
      // the two differ when stock runs short.
      trade::Fields f = {{"pozycja", Value(args_.pozycja, 0)},
                         {"zlecenie", Value(args_.zlecenie, 0)},
                         {"magazyn", Value(warehouse_, 0)},
                         {"firma", Value(trade::var_num(cx_, "ser_firm"), 0)},
                         {"system", Value(trade::var_num(cx_, "ser_sys"), 0)},
                         {"indeks", Value(ind, 0)},
                         {"kod_prod", Value(kod_prod)},
                         {"nazwa", val(s, kList, "nazwa")},
                         {"uzup", val(s, "CN", "uzup")},
                         {"ilosc", Value(ilosc, 3)},
                         {"rezerwacja", Value(rz, 3)},
                         {"cenaz", Value(cost, 4)},
                         {"cenas", Value(list_price, 2)},
                         {"cenar", Value(sale, 2)},
                         {"stat_zam", Value(std::string(1, order_kind))},
                         {"data_rej", Value(now.date())},
                         {"godz_rej", Value(godz)},
                         {"data_upd", Value(now.date())},
                         {"godz_upd", Value(godz)},
                         {"ext_op", Value(temporary ? "T" : "")},
                         {"ssl", Value(damage)}};
      s.replace("REZ", present(s, "REZ", f));
      continue;
    }
    double cost = 0;
    // Read without a lock and without making a missing card, since nothing is reserved here; the
    // cost then stays 0.
    if (trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind)) cost = card_cost(s);
    if (!s.append_blank("IMPT")) return false;
    // The names cross over: the list's cenas, the price by the chosen type, goes into cenar, while
    // cenas takes the list price.
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"kod_prod", Value(kod_prod)},
                       {"nazwa", val(s, kList, "nazwa")},
                       {"ilosc", Value(ilosc, 3)},
                       {"cenas", Value(list_price, 2)},
                       {"cenar", val(s, kList, "cenas")},
                       {"vat", Value(trade::var_num(cx_, "glob_vat_a", 23), 0)}};
    if (args_.kind == "ZMO") {
      trade::seek_index(s, "CN", ind);
      // The second character of uzup; the padding makes a short or empty one give a blank.
      f.push_back({"kod", Value(text::substr(text::pad_right(txt(s, "CN", "uzup"), 10), 1, 1))});
      f.push_back({"priorytet", Value("1")});
      f.push_back({"typ_zam", Value(std::string(1, order_kind))});
    } else {
      f.push_back({"cenaz", Value(cost, 4)});
    }
    s.replace("IMPT", present(s, "IMPT", f));
  }
  s.close(s.area_of(kList));
  // A second save() now returns false until another list is loaded, and the idle limit of tick()
  // applies again.
  loaded_ = false;
  return true;
}

// The totals printed are those of the last price() run, not added up here. A row reads like "15
// A1234567   FILTR   2.00 szt x 10.00 = 20.00 zł".
fs::path EpcSession::write_text_list() {
  store::Session& s = *cx_.session;
  std::string out;
  if (trade::is_open(s, kList)) {
    trade::AreaGuard guard(cx_);
    const uint32_t at = s.recno(kList);
    for (bool m = s.go_top(kList); m && !s.eof(kList); m = s.skip(1, kList)) {
      auto n2 = [](double v) { return text::alltrim(text::str(v, 14, 2)); };
      out += trade::int_text(num(s, kList, "indeks")) + "   " + txt(s, kList, "flaga") +
             text::upper(text::alltrim(txt(s, kList, "kod_prod"))) + "   " +
             text::alltrim(txt(s, kList, "nazwa")) + "   " + n2(num(s, kList, "ilosc")) + " " +
             text::alltrim(txt(s, kList, "jedn_miary")) + " x " + n2(num(s, kList, "cenas")) +
             " = " + n2(num(s, kList, "kwota")) + " zł\r\n";
    }
    if (at != 0) s.go(at, kList);
  }
  out += "\r\nRAZEM\r\nnetto: " + text::alltrim(text::str(net_, 14, 2)) +
         " zł\r\nbrutto: " + text::alltrim(text::str(gross_, 14, 2)) + " zł\r\n";
  std::error_code ec;
  const fs::path dir = store::find_case_insensitive(cx_.data_dir() / "doks");
  fs::create_directories(dir, ec);
  const fs::path file = dir / ("z_" + order_digits() + ".txt");
  // An earlier file of the same order number is overwritten. The text is built in UTF-8 and turned
  // into Windows-1250 as it is written.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << text::from_utf8(out, text::CodePage::Win1250);
  return file;
}

}  // namespace qel::service
