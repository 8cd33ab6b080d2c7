/*
 * Shows one of four supplier lists and turns its rows into cards of the table CN, one at a time or
 * all at once. For a single row, show() opens the list as CEN_ZEW, pick() works out panel_,
 * new_index() finds a free index and save() writes CN and, where they are open, MG and DEW, then
 * picks again. new_index() leaves CN locked until save() or until another list or row is chosen,
 * with locked_ keeping track. shown_ is 0 when no list is open, and search, pick and bulk_update
 * then leave the tables alone.
 */
#include "prices/price_list_panel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/pricelist/check_kdp.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/text.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/documents/rates.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using trade::num;
using trade::r2;
using trade::txt;

constexpr double kLastIndex = 99999998;

bool has_right(Context& cx, char r) {
  return trade::var_text(cx, "has_status").find(r) != std::string::npos;
}

// Walks the digits from the right and puts a comma in front of each full group of three: 1234567
// becomes 1,234,567, and 123 gets none.
std::string grouped(double n) {
  std::string d = text::str(n, 12, 0);
  d = text::alltrim(d);
  std::string out;
  int k = 0;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    if (k && k % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++k;
  }
  return out;
}

// The day of the table's last change, from bytes 1-3 of its header, as YYYY.MM.DD.
std::string last_change(const std::filesystem::path& dbf) {
  std::ifstream in(dbf, std::ios::binary);
  unsigned char h[4] = {};
  if (!in.read(reinterpret_cast<char*>(h), 4)) return {};
  char b[16];
  // Both ways of storing the year work: 24 and 124 give 2024, 95 gives 1995.
  std::snprintf(b, sizeof b, "%04d.%02d.%02d", (h[1] < 80 ? 2000 : 1900) + h[1], h[2], h[3]);
  return b;
}

// check_kdp for a T or D row of a bulk update: the list keeps no category
// and no minimum packaging, so the cards keep theirs.
void bulk_row_keeping(Context& cx, const data::PriceRow& pr) {
  // check_kdp may overwrite the field, so its values are noted by record number beforehand and
  // written back afterwards. A card that was not there before is not in the list and keeps what
  // check_kdp gave it.
  store::Session& s = *cx.session;
  std::vector<std::pair<uint32_t, Value>> kept;
  const char* field = pr.tpp == "T" ? "kat_tow" : "opak_jedn";
  const bool exact = pr.tpp == "T";
  const std::string code = text::upper(text::pad_right(pr.kdp, 20));
  // T rows match on all 20 characters, other rows on the first 18, so cards that differ only in
  // the last two are all kept.
  const std::string key = exact ? code : text::left(code, 18);
  {
    store::AreaGuard back(s);
    if (trade::seek_in(s, "CN", 2, Value(key)))
      while (!s.eof("CN")) {
        std::string k = text::pad_right(text::upper(txt(s, "CN", "kod_prod")), 20);
        // Index 2 runs by upper-case code, so matching cards lie together and the first other code
        // ends the walk.
        if ((exact ? k : text::left(k, 18)) != key) break;
        kept.emplace_back(s.recno("CN"), trade::val(s, "CN", field));
        s.skip(1, "CN");
      }
  }
  data::check_kdp(cx, pr);
  uint32_t at = s.recno("CN");
  for (auto& [rec, v] : kept) {
    s.go(rec, "CN");
    s.replace("CN", {{field, v}});
  }
  s.go(at, "CN");
}

bool home(const std::string& wal) {
  return std::string_view("PLN|ZLP|ZL | ZL").find(text::pad_right(text::left(wal, 3), 3)) !=
         std::string_view::npos;
}

// The newest average rate of a currency (0 when it has none).
double newest_rate(store::Session& s, const std::string& wal) {
  if (!trade::is_open(s, "TAB_KUR")) return 0;
  store::AreaGuard back(s);
  const std::string cur = text::pad_right(text::left(wal, 3), 3);
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  // near makes a missed seek stop at the next key instead of the end; it belongs to the session,
  // so the old value is put back right after.
  bool near = s.near;
  s.near = true;
  s.set_order(*wa, 1);
  // The key after the currency's last day: the row before it is its newest.
  s.seek(*wa, Value(cur + "9999.99.99"));
  s.near = near;
  // For EUR the seek stops on the first row of the next currency, and one step back is the newest
  // EUR row. At the end of the table there is no next currency, so the last row is taken.
  if (s.eof("TAB_KUR"))
    s.go_bottom("TAB_KUR");
  else
    s.skip(-1, "TAB_KUR");
  // Runs at most once: a row of another currency means this one has no rates, and the result is 0.
  while (!s.bof("TAB_KUR") && !s.eof("TAB_KUR") && txt(s, "TAB_KUR", "waluta") == cur)
    return num(s, "TAB_KUR", "kurs_sr");
  return 0;
}

}  // namespace

std::string gross_label(double net, double vat) {
  return text::number_text(r2(net * (100 + std::max(0.0, vat)) / 100), 2) + " zł";
}

PriceListPanel::PriceListPanel(Context& cx) : cx_(cx) {}

PriceListPanel::~PriceListPanel() {
  release_lock();
}

// Can be called at any time: without a lock it does nothing, and the flag is cleared even if CN
// has been closed meanwhile.
void PriceListPanel::release_lock() {
  if (locked_ && trade::is_open(*cx_.session, "CN")) cx_.session->unlock("CN");
  locked_ = false;
}

void PriceListPanel::show(int n, const std::string& search_text) {
  release_lock();
  can_new_ = can_save_ = can_import_ = can_update_ = false;
  panel_ = {};
  if (n < 1 || n > 4) {
    shown_ = 0;
    return;
  }
  ListSettings l = list_settings(cx_, n);
  if (list_table(l.frm).empty()) {
    open_list(cx_, l);  // tells why
    return;
  }
  // search() needs shown_ set, so it is set before the list opens and taken back when that fails.
  shown_ = n;
  list_ = l;
  const std::string wal = text::alltrim(l.wal);
  caption_ = "Cennik dostawcy nr: [" + data::strzero(l.dst, 6) + "]  kurs " + wal + " = " +
             text::number_text(trade::ask_krs(cx_, wal), 6);
  if (open_list(cx_, l) != ListOpen::Opened) {
    shown_ = 0;
    return;
  }
  store::Session& s = *cx_.session;
  can_update_ = has_right(cx_, 'A') || has_right(cx_, 'D');
  if (!search(search_text)) s.go_top("CEN_ZEW");
  store::WorkArea* wa = s.area(s.area_of("CEN_ZEW"));
  caption_ += ",   ilość rekordów: " + grouped(s.reccount("CEN_ZEW")) + " (" +
              last_change(wa->table->path()) + ")";
  if (l.frm == "F" && wa->table->record_length() != 137) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Plik cennika (CENY_FI) ma nieaktualną strukturę. Usuń go i ponownie wykonaj 'import'...",
          "Może być konieczna weryfikacja struktur...", 8);
    return;
  }
  can_import_ = data::data_file_exists(cx_, l.source_file());
}

bool PriceListPanel::search(const std::string& t) {
  store::Session& s = *cx_.session;
  const std::string key = text::upper(text::alltrim(t));
  if (!shown_ || key.empty() || !trade::is_open(s, "CEN_ZEW")) return false;
  store::WorkArea* wa = s.area(s.area_of("CEN_ZEW"));
  uint32_t at = s.recno("CEN_ZEW");
  if (s.seek(*wa, Value(key))) return true;
  s.go(at, "CEN_ZEW");
  return false;
}

// Releases the lock first, which gives up an index proposed for the row before. The result is
// built in p and reaches panel_ only at the end.
void PriceListPanel::pick() {
  release_lock();
  can_new_ = can_save_ = false;
  store::Session& s = *cx_.session;
  if (!shown_ || !trade::is_open(s, "CEN_ZEW")) return;
  const std::string f = list_.frm;
  auto row = [&](const char* field) { return txt(s, "CEN_ZEW", field); };
  auto rnum = [&](const char* field) { return num(s, "CEN_ZEW", field); };
  std::string code = text::pad_right(text::alltrim(row("kod_prod")), 20);
  Panel p;
  {
    store::AreaGuard back(s);
    bool found = false;
    if (list_.pr[0].empty()) {
      found = trade::seek_in(s, "CN", 2, Value(text::upper(code)));
    } else {
      // Prefixes are tried in order and the first hit wins: with AB and 123 the card AB123 is
      // sought. Without a hit code stays 123, and the new card is proposed under it.
      for (const std::string& pre : list_.pr) {
        std::string c = text::pad_right(text::left(pre + text::alltrim(code), 20), 20);
        if (trade::seek_in(s, "CN", 2, Value(text::upper(c)))) {
          code = c;
          found = true;
          break;
        }
      }
    }
    p.known = found;
    if (found) {
      p.indeks = num(s, "CN", "indeks");
      p.kod_prod = txt(s, "CN", "kod_prod");
      p.nazwa = txt(s, "CN", "nazwa");
      p.jedn_miary = txt(s, "CN", "jedn_miary");
      p.pkwiu = txt(s, "CN", "pkwiu");
      p.vat = num(s, "CN", "vat");
      // uzup is read by the layout save() writes: blank, flag, two characters of group, blank,
      // five of kod_nc.
      std::string uz = text::pad_right(txt(s, "CN", "uzup"), 10);
      p.flag = text::rtrim(text::substr(uz, 1, 1));
      p.group = text::substr(uz, 2, 2);
    } else {
      // Defaults for a card that does not exist yet; the branches by list format below may replace
      // unit, VAT rate and flag.
      p.nazwa = shell::lib::no_krop(row("nazwa"));
      p.kod_prod = code;
      p.jedn_miary = "szt.";
      p.vat = trade::var_num(cx_, "glob_vat_a");
      if (f == "M" || f == "D") {
        p.flag = row("kod");
        p.group = row("grupa");
      } else if (f == "E") {
        p.flag = row("flaga");
        p.group = row("grupa");
      } else if (f == "P" || f == "C") {
        std::string z = text::alltrim(row("zamiennik"));
        // A seven-character substitute gets three zeros in front: 1234567 becomes 0001234567.
        p.zamiennik = text::length(z) == 7 ? "000" + z : z;
      }
    }
  }
  // For a home-currency list the rate stays 1 and waluta empty, and an empty waluta makes save()
  // leave DEW alone.
  double rate = 1;
  if (!home(list_.wal)) {
    p.waluta = list_.wal;
    rate = newest_rate(s, list_.wal);
  }
  if (f == "N" || f == "P" || f == "C" || f == "S" || f == "U" || f == "F" || f == "V") {
    p.list_price = rnum("cena");
    p.net = r2(p.list_price * rate);
    if (f == "P" || f == "C") p.kod_nc = row("kod_market");
    if (f == "F") p.flag = row("kod");
    if (f == "V") {
      p.jedn_miary = row("jedn_miary");
      p.vat = rnum("vat");
    }
  } else if (f == "Z") {
    p.list_price = rnum("cena_d");
    p.net = r2(p.list_price * rate);
    p.purchase = r2(rnum("cena_t") * rate);
  } else if (f == "M" || f == "D" || f == "E") {
    p.list_price = rnum("cena_d");
    p.net = r2(p.list_price * rate);
    // Without a discount row for the group the purchase price equals the list price; 15 percent
    // off 200 gives 170.
    double d = 0;
    if (trade::seek_in(s, "RAB_GR", 1, Value("000000" + text::str(text::val(p.group), 8))))
      d = num(s, "RAB_GR", "rabat_1");
    p.purchase = r2(p.list_price * (100 - d) / 100);
    // The list's flag replaces the one read from a known card, while the group stays as the card
    // has it.
    p.flag = row(f == "E" ? "flaga" : "kod");
  } else if (f == "T" || f == "I") {
    // An I row is priced as the T row it shares its table with.
    p.list_price = rnum("cena");
    p.net = r2(p.list_price * rate);
    p.purchase = rnum("cena_z");
    p.jedn_miary = row("jedn_miary");
    p.vat = rnum("vat");
    p.group = row("grupa");
    p.flag.clear();
  }
  panel_ = p;
  can_new_ = !p.known;
}

void PriceListPanel::new_index() {
  store::Session& s = *cx_.session;
  // The lock comes before the counter is read, so that two stations cannot settle on the same free
  // index; it stays held until save() or a new choice.
  if (!locked_) {
    if (!s.flock_wait("CN")) return;
    locked_ = true;
  }
  shell::settings::read_group(cx_, shell::settings::groups::kIndFir);
  double ind = std::max(1.0, trade::var_num(cx_, "ind_fir", 1));
  {
    store::AreaGuard back(s);
    while (ind < kLastIndex && trade::seek_index(s, "CN", ind)) ++ind;
  }
  panel_.indeks = ind;
  // The counter keeps the index found, not the next one: from 500, with 500 and 501 taken, it
  // becomes 502. Once 502 is saved, the next call steps over it.
  trade::set_var(cx_, "ind_fir", Value(ind, 0));
  shell::settings::write_group(cx_, shell::settings::groups::kIndFir);
  trade::set_var(cx_, "z_ord", Value(1, 0));
  can_save_ = true;
}

bool PriceListPanel::save() {
  store::Session& s = *cx_.session;
  const Panel p = panel_;
  if (p.indeks == 0) {
    release_lock();
    pick();
    return false;
  }
  if (!locked_) {
    if (!s.flock_wait("CN")) return false;
    locked_ = true;
  }
  store::AreaGuard back(s);
  // Checked again under the lock, as the index need not come from new_index(). On a clash the lock
  // stays held, ready for another try.
  if (trade::seek_index(s, "CN", p.indeks)) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Proponowany indeks już istnieje, wskaż inny...", "Nic z tego...", 4);
    return false;
  }
  const DateTime now = cx_.clock().now();
  const std::string user = trade::var_text(cx_, "has_user");
  // Ten characters with each part at a fixed place: flag A, group 12 and kod_nc XY give " A12 XY
  // ".
  std::string uzup = " " + text::pad_right(p.flag.empty() ? " " : text::left(p.flag, 1), 1) +
                     text::pad_right(text::left(p.group, 2), 2) + " " +
                     text::left(text::pad_right(p.kod_nc, 5), 5);
  // app_bl is given no table, so the area has to be selected first.
  s.select("CN");
  data::app_bl(cx_);
  s.replace("CN", {{"indeks", Value(p.indeks, 0)},
                   {"kod_prod", Value(p.kod_prod)},
                   {"nazwa", Value(p.nazwa)},
                   {"jedn_miary", Value(p.jedn_miary)},
                   {"pkwiu", Value(p.pkwiu)},
                   {"vat", Value(p.vat, 0)},
                   {"data_rej", Value(now.date())},
                   {"time_rej", Value(now)},
                   {"user_rej", Value(user)},
                   {"dostawca", Value(list_.dst, 0)},
                   {"zamiennik", Value(p.zamiennik)},
                   {"kod_nc", Value(p.kod_nc)},
                   {"uzup", Value(uzup)}});
  // CN is freed before MG and DEW are locked, so this call does not wait for one file while
  // holding another.
  release_lock();
  trade::set_var(cx_, "glob_indeks", Value(p.indeks, 0));
  if (trade::is_open(s, "MG")) {
    // a price on the card, no posting: the file lock covers the card's append
    trade::FileLock mg(s, "MG");
    if (!trade::seek_index(s, "MG", p.indeks)) {
      s.select("MG");
      data::app_bl(cx_);
      s.replace("MG", {{"indeks", Value(p.indeks, 0)}});
    }
    s.replace("MG", {{"cenas", Value(p.net)}, {"cenad", Value(p.purchase)}});
  }
  if (!p.waluta.empty() && trade::is_open(s, "DEW")) {
    trade::FileLock dew(s, "DEW");
    // Known rows get the update stamp, new ones the entry stamp; the price fields after this apply
    // to both.
    if (trade::seek_index(s, "DEW", p.indeks)) {
      s.replace("DEW",
                {{"user_upd", Value(user)}, {"time_upd", Value(now)}, {"jak_upd", Value("A")}});
    } else {
      s.select("DEW");
      data::app_bl(cx_);
      s.replace("DEW", {{"indeks", Value(p.indeks, 0)},
                        {"user_rej", Value(user)},
                        {"time_rej", Value(now)},
                        {"jak_rej", Value("A")}});
    }
    s.replace("DEW", {{"kod_prod", Value(p.kod_prod)},
                      {"cenar", Value(p.list_price)},
                      {"cenat", Value(p.purchase)},
                      {"waluta", Value(p.waluta)},
                      {"waluta_r", Value(p.waluta)},
                      {"waluta_h", Value(p.waluta)}});
  }
  if (!text::alltrim(p.zamiennik).empty()) {
    substitute_pair(cx_, p.kod_prod, p.zamiennik, p.nazwa);
    substitute_pair(cx_, p.zamiennik, p.kod_prod, p.nazwa);
  }
  pick();
  return true;
}

double PriceListPanel::bulk_update(const Progress& progress) {
  store::Session& s = *cx_.session;
  if (!shown_ || !trade::is_open(s, "CEN_ZEW")) return 0;
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Aktualizacja cennika wewnętrznego, czekaj...");
  // The result is glob_lp, cleared here and read after the scan; done counts rows only for the
  // progress text.
  trade::set_var(cx_, "glob_lp", Value(0, 0));
  const std::string f = list_.frm;
  const double vat = trade::var_num(cx_, "glob_vat_a");
  const std::string vt = text::number_text(vat);
  store::WorkArea* wa = s.area(s.area_of("CEN_ZEW"));
  long done = 0;
  // Lets the first row report at once; after that reports come at least 100 ms apart.
  int64_t shown_at = -1000;
  // The list keeps no category for T rows and no minimum packaging for D
  // rows: the cards keep their own (kat_tow, opak_jedn) in a bulk update.
  s.scan(*wa, [&] {
    auto row = [&](const char* field) { return txt(s, "CEN_ZEW", field); };
    auto rnum = [&](const char* field) { return num(s, "CEN_ZEW", field); };
    const std::string code = row("kod_prod"), name = row("nazwa");
    RowContext rc;
    data::PriceRow pr{f, code, name, 0, vt, {}, {}, 0, 0};
    if (f == "Z") {
      pr.cs = rc.cn_d = rnum("cena_d");
      rc.cn_t = rnum("cena_t");
    } else if (f == "M" || f == "D") {
      pr.cs = rc.cn_d = rnum("cena_d");
      rc.cn_t = f == "M" ? rnum("cena_t") : rnum("cena_d");
      rc.fl = row("kod");
      rc.st_mb = text::left(row("kod_market"), 1);
      rc.grr = pr.grp = row("grupa");
      pr.kmr = row("kod_market");
    } else if (f == "E" || f == "I" || f == "T") {
      pr.cs = rc.cn_d = rnum("cena_d");
      rc.cn_t = rnum("cena_z");
      rc.fl = row("flaga");
      rc.grr = pr.grp = row("grupa");
    } else if (f == "P" || f == "C") {
      pr.cs = rc.cn_d = rc.cn_t = rnum("cena");
      rc.fl = row("kod");
      rc.grr = pr.grp = row("grupa");
      pr.kmr = row("kod_market");
      pr.rbt = rnum("rabat");
    } else if (f == "N" || f == "S" || f == "U" || f == "F") {
      pr.cs = rc.cn_d = rc.cn_t = rnum("cena");
      if (f == "F") rc.fl = row("kod");
    } else if (f == "V") {
      pr.cs = rnum("cena");
    }
    // Set for each row before its card is updated, so that no values of the row before are in
    // force.
    set_row_context(cx_, list_, rc);
    if (f == "T" || f == "D") {
      bulk_row_keeping(cx_, pr);
    } else {
      data::check_kdp(cx_, pr);
    }
    ++done;
    if (progress && cx_.clock().ticks_ms() - shown_at >= 100) {
      shown_at = cx_.clock().ticks_ms();
      progress(std::to_string(done));
    }
    return true;
  });
  s.go_top("CEN_ZEW");
  wait.close();
  double lp = trade::var_num(cx_, "glob_lp");
  if (cx_.dialogs)
    cx_.dialogs->tell("Pozycji zaktualizowanych: " + text::number_text(lp, 0), "Gotowe...", 4);
  return lp;
}

double PriceListPanel::import(const Progress& progress) {
  // Import asks for right D alone, while can_update_ is also on for A.
  if (!has_right(cx_, 'D')) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Poproś kogoś z uprawnieniami 'D'-dyspozytor...", "Nic z tego...", 4);
    return 0;
  }
  double lp = import_list(cx_, list_, progress);
  if (cx_.dialogs)
    cx_.dialogs->tell("Pozycji zaktualizowanych: " + text::number_text(lp, 0), "Gotowe...", 4);
  return lp;
}

void PriceListPanel::back_to_main() {
  int m = main_list(cx_);
  // Nothing is reopened when the main list is already shown or is not configured.
  if (m >= 1 && m <= 4 && m != shown_ && list_settings(cx_, m).configured()) show(m);
}

}  // namespace qel::prices
