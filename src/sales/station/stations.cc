#include "sales/station/stations.h"

#include <array>
#include <system_error>
#include <vector>

#include "data/files.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/copy.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "shell/lib/areas.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/invoice_cursor.h"
#include "trade/posting/new_record.h"
#include "trade/posting/work_code.h"
#include "trade/trade_env.h"

namespace qel::sales {

namespace fs = std::filesystem;
using trade::Fields;

namespace {

constexpr int kLines = 202, kBuffer = 203, kHeader = 204;

int warehouse(Context& cx) {
  const int mg = static_cast<int>(fnum(cx, "pole_akt"));
  return mg > 0 ? mg : static_cast<int>(trade::var_num(cx, "mag_akt", 1));
}

std::string doks_folder(Context& cx) {
  return "MAG_" + text::pad_left(std::to_string(warehouse(cx)), 2, '0') + "\\DOKS\\";
}

void close_work_areas(Context& cx) {
  for (int a : {kLines, kBuffer, kHeader}) cx.session->close(a);
}

bool open_template(Context& cx, const char* table, const char* alias, int area) {
  cx.session->select(area);
  data::DbcRequest r;
  r.baza = "QEL";
  r.a_plik = table;
  r.ali = alias;
  return data::open_dbc(cx, r);
}

bool open_exclusive(Context& cx, const fs::path& file, const char* alias, int area) {
  trade::set_var(cx, "glob_file", Value(file.stem().string()));
  cx.session->select(area);
  return data::open_dbf(cx, file.string(), "E", alias);
}

void erase_files(Context& cx, const std::string& code) {
  std::error_code ec;
  for (const char* k : {"FA", "BF", "MF"}) {
    fs::remove(work_file(cx, k, code), ec);
    fs::remove(fs::path(work_file(cx, k, code)).replace_extension(".FPT"), ec);
  }
  fs::remove(data::data_file(cx, doks_folder(cx) + "FA" + code + ".MEM"), ec);
}

bool files_whole(Context& cx, const std::string& code) {
  std::error_code ec;
  return !code.empty() && fs::exists(work_file(cx, "FA", code), ec) &&
         fs::exists(work_file(cx, "BF", code), ec);
}

// Made beside `dest` and renamed over it: a claimed name never goes missing
// meanwhile, so no other station can claim it again.
bool copy_structure(Context& cx, const char* alias, const fs::path& dest) {
  const fs::path aside = dest.parent_path() / ("_" + dest.filename().string());
  store::CopySpec spec;
  spec.structure_only = true;
  if (!store::copy_to(*cx.session, alias, aside, spec)) return false;
  std::error_code ec;
  for (const char* ext : {".FPT", ".fpt"}) {
    const fs::path memo = fs::path(aside).replace_extension(ext);
    if (fs::exists(memo, ec)) fs::rename(memo, fs::path(dest).replace_extension(ext), ec);
  }
  fs::rename(aside, dest, ec);
  return !ec;
}

// A row of STN is in the file once written, where the other stations read
// it when its lock goes: what the handle keeps back goes out with it, and
// no table is forced to disk (a forced write of every open table cost the
// clerk a wait at every new document).
void write_out_rows(store::Session& s) {
  if (store::WorkArea* wa = s.area("STN")) wa->table->write_out();
}

// D.4: new files under a code no other station's files use; the row is
// re-read under its lock, and a code another workstation wrote meanwhile wins.
bool rebuild(Context& cx, int n, std::string& code) {
  store::Session& s = *cx.session;
  trade::RecordLock lock(s, "STN");
  if (!lock.held()) return false;
  s.refresh_record("STN");
  code = text::alltrim(trade::txt(s, "STN", "plik"));
  if (files_whole(cx, code)) return true;
  if (!code.empty()) erase_files(cx, code);
  if (!open_templates(cx)) return false;
  cx.dialogs->notice("C Z E K A J . . . trwa inicjowanie stanowiska nr:" + text::str(n, 2), 2000);
  std::error_code ec;
  fs::create_directories(data::data_file(cx, doks_folder(cx)), ec);
  // The code is claimed by creating its line file, so a station set up in the
  // same second elsewhere moves on to another.
  const auto claimed = trade::claim_work_code(trade::clock_code(cx), [&](const std::string& c) {
    return std::vector<fs::path>{work_file(cx, "FA", c), work_file(cx, "BF", c),
                                 work_file(cx, "MF", c)};
  });
  if (!claimed) return false;
  const std::string fresh = *claimed;
  if (!copy_structure(cx, "FAK", work_file(cx, "FA", fresh)) ||
      !copy_structure(cx, "BUF", work_file(cx, "BF", fresh))) {
    erase_files(cx, fresh);
    return false;
  }
  s.replace("STN", {{"po_rej", Value("T")}, {"po_dr", Value("T")}, {"plik", Value(fresh)}});
  write_out_rows(s);
  s.unlock("STN");
  code = fresh;
  return true;
}

void no_station(Context& cx) {
  fset(cx, "akt_stan_f", Value(0));
}

}  // namespace

StationPage& station_page(Context& cx) {
  return cx.slot<StationPage>();
}

fs::path work_file(Context& cx, const std::string& kind, const std::string& code) {
  return data::data_file(cx, doks_folder(cx) + kind + code + ".DBF");
}

namespace {
// A sales station's row key in tag 1 of STN.
std::string station_key(int mg, int n) {
  return "S" + text::str(mg, 2) + text::str(n, 2);
}
}  // namespace

bool station_row(Context& cx, int n) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "STN")) return false;
  const int mg = warehouse(cx);
  const std::string key = station_key(mg, n);
  // Looked for again under the table's lock, so stations opened together make one row.
  return trade::find_or_append(
             s, "STN", 1, Value(key),
             {{"typ", Value("S")}, {"magazyn", Value(mg, 0)}, {"stanowis", Value(n, 0)}}) !=
         trade::Keyed::Failed;
}

// The row's lock goes with the write, so that a workstation holding a
// station never keeps another from marking its own rows.
void mark_station(Context& cx, int n, const char* field, const char* value) {
  if (n < 1 || !station_row(cx, n)) return;
  cx.session->replace("STN", {{field, Value(value)}});
  write_out_rows(*cx.session);
  cx.session->unlock("STN");
}

bool open_templates(Context& cx) {
  return open_template(cx, "FAKTURA", "FAK", kLines) && open_template(cx, "BUFOR", "BUF", kBuffer);
}

bool open_stn(Context& cx, int n) {
  trade::AreaGuard guard(cx);
  fset(cx, "lab_stn", Value(n > 0 ? text::str(n, 2) : std::string()));
  pole_check(cx);
  no_station(cx);
  if (n < 1 || n > 40) return false;
  if (!station_row(cx, n)) return false;
  std::string code = text::alltrim(trade::txt(*cx.session, "STN", "plik"));
  if (!files_whole(cx, code) && !rebuild(cx, n, code)) return false;
  fset(cx, "pole_plik", Value(""));
  if (!station_row(cx, n)) return false;
  if (trade::txt(*cx.session, "STN", "wolne") == "N" &&
      !cx.dialogs->ask_yes_no(
          "Stanowisko jest oznaczone jako zajęte, czy mimo wszystko spróbować je otworzyć?",
          "Mam wątpliwości..."))
    return false;
  mark_station(cx, n, "wolne", "N");
  close_work_areas(cx);
  if (!open_exclusive(cx, work_file(cx, "FA", code), "FAK", kLines) ||
      !open_exclusive(cx, work_file(cx, "BF", code), "BUF", kBuffer)) {
    close_work_areas(cx);
    return false;
  }
  if (!trade::open_station_header(cx, work_file(cx, "MF", code))) {
    close_work_areas(cx);
    return false;
  }
  fset(cx, "pole_plik", Value(code));
  fset(cx, "akt_stan_f", Value(n));
  return true;
}

void pole_stn(Context& cx, int n) {
  const int held = static_cast<int>(trade::var_num(cx, "akt_stan_f"));
  if (held > 0 && !trade::var_flag(cx, "ff_rejestr")) fun_zap_mag(cx, held);
  if (held > 0 && held == n && trade::is_open(*cx.session, "FAK")) return;
  // The registered currency totals belong to the station that registered them.
  for (const char* v : {"ff_wart_t", "ff_wart_tn", "ff_wart_tv"}) trade::set_var(cx, v, Value(0));
  close_work_areas(cx);
  if (held > 0) mark_station(cx, held, "wolne", "T");
  station_row(cx, n);
  fset(cx, "pole_stn", Value(n));
  const bool got = open_stn(cx, n) && trade::is_open(*cx.session, "FAK");
  if (!got) {
    cx.dialogs->tell("Wybrane stanowisko jest aktualnie niedostępne", "Błąd", 3);
    trade::init_spr(cx);
    no_station(cx);
    fset(cx, "pole_plik", Value(""));
    if (!trade::is_open(*cx.session, "FAK")) open_templates(cx);
  } else {
    focus_to(cx, "bt_new_dok");
  }
  pole_check(cx);
  pole_init(cx);
}

namespace {

// The colour of the station row STN stands on.
uint32_t row_colour(store::Session& s) {
  if (text::alltrim(trade::txt(s, "STN", "plik")).empty()) return kGrey;
  if (trade::txt(s, "STN", "wolne") == "N") return kRed;
  if (trade::txt(s, "STN", "po_rej") == "N") return kBlue;
  if (trade::txt(s, "STN", "po_dr") == "N") return kLightBlue;
  return kGrey;
}

}  // namespace

void pole_check(Context& cx) {
  trade::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  StationPage& page = station_page(cx);
  const int held = static_cast<int>(trade::var_num(cx, "akt_stan_f"));
  const bool lines_open = trade::is_open(s, "FAK");
  store::WorkArea* stn = shell::lib::open_area(s, "STN");
  const int mg = warehouse(cx);
  std::array<bool, 20> missing{};
  {
    // The page's rows read at once; a row not there yet is made after.
    store::ReadHold hold(s);
    for (int b = 0; b < 20; ++b) {
      const int st = page.first + b;
      page.colour[b] = kGrey;
      if (held == st && lines_open)
        page.colour[b] = kGreen;
      else if (!stn)
        continue;
      else if (shell::lib::seek_in(s, *stn, Value(station_key(mg, st)), 1))
        page.colour[b] = row_colour(s);
      else
        missing[b] = true;
    }
  }
  for (int b = 0; b < 20; ++b)
    if (missing[b] && station_row(cx, page.first + b)) page.colour[b] = row_colour(s);
}

void switch_page(Context& cx) {
  StationPage& page = station_page(cx);
  page.first = page.first == 1 ? 21 : 1;
  pole_check(cx);
}

void bt_logout(Context& cx) {
  const int held = static_cast<int>(trade::var_num(cx, "akt_stan_f"));
  fun_zap_mag(cx, held);
  StationPage& page = station_page(cx);
  const int button = held > 20 ? held - 20 : held;
  if (button >= 1 && button <= 20 && page.first + button - 1 == held)
    page.colour[button - 1] = trade::var_flag(cx, "ff_rejestr") ? kGrey : kBlue;
  mark_station(cx, held, "wolne", "T");
  close_work_areas(cx);
  open_templates(cx);
  trade::init_spr(cx);
  no_station(cx);
  fset(cx, "pole_stn", Value(0));
  fset(cx, "pole_plik", Value(""));
  fset(cx, "pole_new", Value(""));
  pole_init(cx);
}

void release_station(Context& cx) {
  const int held = static_cast<int>(trade::var_num(cx, "akt_stan_f"));
  close_work_areas(cx);
  if (held > 0) mark_station(cx, held, "wolne", "T");
  no_station(cx);
}

}  // namespace qel::sales
