// The workstations of the window: their buttons and colours, taking one
// (with new work files when its own are not all there) and leaving it.
#include <filesystem>
#include <system_error>

#include "data/files.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/store/paths.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/new_record.h"
#include "trade/posting/work_code.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

std::string station_key(int mag, int n) {
  return "Z" + text::str(mag, 2) + text::str(n, 2);
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool file_there(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

}  // namespace

bool Desk::station_row(int n) {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "STN")) return false;
  const std::string key = station_key(pole_akt_, n);
  // Looked for again under the table's lock, so two stations append one row.
  return trade::find_or_append(
             s, "STN", 1, Value(key),
             {{"typ", Value("Z")}, {"magazyn", Value(pole_akt_)}, {"stanowis", Value(n)}}) !=
         trade::Keyed::Failed;
}

void Desk::pole_check() {
  store::Session& s = *cx_.session;
  const int back = s.current();
  store::WorkArea* dok = s.area(kDokArea);
  const bool holding = station() != 0 && dok != nullptr;
  for (int i = 0; i < kPageButtons; ++i) {
    const int n = std::stoi(button_caption[i]);
    Rgb colour = kGrey;
    if (holding && n == station()) {
      button_colour[i] = kGreen;
      continue;
    }
    if (station_row(n)) {
      if (trim(trade::txt(s, "STN", "plik")).empty())
        colour = kGrey;
      else if (trade::txt(s, "STN", "wolne") == "N")
        colour = kRed;
      else if (trade::txt(s, "STN", "po_rej") == "N")
        colour = kBlue;
      else if (trade::txt(s, "STN", "po_dr") == "N")
        colour = kLightBlue;
    }
    button_colour[i] = colour;
  }
  s.select(back);
}

void Desk::page() {
  const bool first = button_caption[0] == "01";
  for (int i = 0; i < kPageButtons; ++i) button_caption[i] = two(first ? i + 21 : i + 1);
  pole_check();
}

void Desk::close_work_areas() {
  // Another window may take the workstation next: its file is whole, and
  // what this one wrote last is no longer known to be there.
  flush_header();
  header_file_ = {};
  cx_.session->close(kDokArea);
  cx_.session->close(kBufArea);
}

void Desk::click_station(int button) {
  if (button < 1 || button > kPageButtons) return;
  set_timer(0);
  const int n = std::stoi(button_caption[button - 1]);
  fun_zap_mag();
  if (n == station() && cx_.session->area(kDokArea)) {
    set_timer(kTimerMs);
    return;
  }
  close_work_areas();
  store::Session& s = *cx_.session;
  // The row of the workstation held is freed; with none held that is the
  // row of workstation 0, made when missing as every row is.
  if (station_row(station())) s.replace("STN", {{"wolne", Value("T")}});
  station_row(n);
  pole_stn(n);
  data::set_flag(cx_, "glob_err", false);
  if (station() != 0 && s.area(kDokArea)) {
    button_colour[button - 1] = kGreen;
    enable({"bt_logout", "bt_new_dok", "bt_rej_dok", "bt_dr_dok"}, true);
    focus = trade::var_flag(cx_, "mm_rejestr") ? "bt_new_dok" : "pole_data";
  } else {
    tell("Wybrane stanowisko jest aktualnie niedostępne", "Błąd", 3);
    trade::init_mag(cx_);
    enable({"bt_new_dok", "bt_rej_dok", "bt_dr_dok"}, false);
  }
  data::set_flag(cx_, "glob_err", true);
  pole_ref();
  if (!closed_) set_timer(kTimerMs);
}

bool Desk::open_templates() {
  store::Session& s = *cx_.session;
  const std::string base = "QEL";
  data::DbcRequest dok;
  dok.baza = base;
  dok.a_plik = "DOKUMENT";
  dok.ali = "DOK";
  s.select(kDokArea);
  if (!data::open_dbc(cx_, dok)) return false;
  data::DbcRequest buf;
  buf.baza = base;
  buf.a_plik = "BUFOR_M";
  buf.ali = "BUF_M";
  s.select(kBufArea);
  return data::open_dbc(cx_, buf);
}

std::filesystem::path Desk::work_file(const std::string& prefix, const std::string& ext) const {
  // The folder found first, in whatever letter case it has; a data folder
  // left unnamed is the current one. Finding the case lists the data folder,
  // so it is done once, and again only when the folder found is gone.
  std::filesystem::path asked =
      store::native_path(cx_.data_dir(), "MAG_" + two(pole_akt_) + "\\doks");
  if (asked.is_relative()) asked = std::filesystem::current_path() / asked;
  const std::string name = asked.string();
  std::error_code ec;
  if (name != work_folder_name_ || !std::filesystem::is_directory(work_folder_, ec)) {
    std::filesystem::path folder = data::data_file(cx_, "MAG_" + two(pole_akt_) + "\\doks");
    if (folder.is_relative()) folder = std::filesystem::current_path() / folder;
    work_folder_ = folder;
    work_folder_name_ = name;
  }
  return work_folder_ / (prefix + pole_plik_ + ext);
}

bool Desk::new_work_files(int n) {
  store::Session& s = *cx_.session;
  const std::string old = pole_plik_;
  for (const char* f : {"MA.DBF", "BM.DBF", "MA.MEM"}) {
    const std::string name(f);
    std::error_code ec;
    if (!old.empty()) std::filesystem::remove(work_file(name.substr(0, 2), name.substr(2)), ec);
  }
  if (!open_templates()) return false;
  ui::Notice wait;
  if (cx_.dialogs)
    wait =
        cx_.dialogs->notice("C Z E K A J . . . trwa inicjowanie stanowiska nr:" + text::str(n, 2));
  // The pause keeps the clock-made codes of workstations set up one after
  // another apart.
  data::pause(cx_, 2000);
  // Under the row's lock: a window that set the workstation up meanwhile wins.
  if (!station_row(n)) {
    wait.close();
    return false;
  }
  trade::RecordLock row(s, "STN");
  if (!row.held()) {
    wait.close();
    return false;
  }
  s.refresh_record("STN");
  pole_plik_ = trim(trade::txt(s, "STN", "plik"));
  if (!pole_plik_.empty() && file_there(work_file("MA", ".DBF")) &&
      file_there(work_file("BM", ".DBF")) && file_there(work_file("MA", ".MEM"))) {
    wait.close();
    return true;
  }
  // The clock gives the code; it is claimed by creating the line file, so one
  // already naming files, or taken by a station set up in the same second,
  // moves on to a free one.
  const auto claimed = trade::claim_work_code(trade::clock_code(cx_), [&](const std::string& c) {
    pole_plik_ = c;
    return std::vector<std::filesystem::path>{work_file("MA", ".DBF"), work_file("BM", ".DBF"),
                                              work_file("MA", ".MEM")};
  });
  if (!claimed) {
    wait.close();
    return false;
  }
  pole_plik_ = *claimed;
  store::CreateOptions co;
  co.clock = &cx_.clock();
  bool made = true;
  for (auto [prefix, area] : {std::pair{"MA", kDokArea}, std::pair{"BM", kBufArea}}) {
    store::WorkArea* wa = s.area(area);
    auto t = store::Table::create(work_file(prefix, ".DBF"), wa->table->fields(), cx_.errors(), co);
    made = made && t != nullptr;
  }
  trade::init_mag(cx_);
  if (made) {
    save_plk(header_path());
    s.replace("STN", {{"po_rej", Value("T")}, {"po_dr", Value("T")}, {"plik", Value(pole_plik_)}});
    s.flush();
  }
  wait.close();
  return made;
}

void Desk::take_station(int n) {
  flush_header();  // the workstation held so far keeps its whole header
  store::Session& s = *cx_.session;
  if (!station_row(n)) {
    trade::set_var(cx_, "akt_stan_m", Value(0));
    return;
  }
  pole_plik_ = trim(trade::txt(s, "STN", "plik"));
  if (pole_plik_.empty() || !file_there(work_file("MA", ".DBF")) ||
      !file_there(work_file("BM", ".DBF")) || !file_there(work_file("MA", ".MEM"))) {
    if (!new_work_files(n)) {
      trade::set_var(cx_, "akt_stan_m", Value(0));
      return;
    }
    station_row(n);
  }
  const std::string code = pole_plik_;
  pole_plik_ = "x";
  if (trade::txt(s, "STN", "wolne") == "N" &&
      !ask("Stanowisko jest oznaczone jako zajęte, czy mimo wszystko spróbować je otworzyć?",
           "Mam wątpliwości...")) {
    trade::set_var(cx_, "akt_stan_m", Value(0));
    return;
  }
  s.replace("STN", {{"wolne", Value("N")}});
  s.flush();
  pole_plik_ = code;
  const std::string ma = work_file("MA", "").string();
  const std::string bm = work_file("BM", "").string();
  pole_plik_ = "x";
  s.select(kDokArea);
  const bool dok = data::open_dbf(cx_, ma, "E", "DOK");
  s.select(kBufArea);
  const bool buf = dok && data::open_dbf(cx_, bm, "E", "BUF_M");
  if (!dok || !buf) {
    if (dok) s.close(kDokArea);
    trade::set_var(cx_, "akt_stan_m", Value(0));
    return;
  }
  pole_plik_ = code;
  trade::set_var(cx_, "akt_stan_m", Value(n));
  read_header();
  c("bt_logout").enabled = true;
}

void Desk::pole_stn(int n) {
  c("lab_stn").visible = n != 0;
  c("lab_stn").caption = n != 0 ? two(n) : "";
  pole_check();
  if (n < 1 || n > kStations) {
    trade::set_var(cx_, "akt_stan_m", Value(0));
    return;
  }
  take_station(n);
}

void Desk::bt_logout() {
  c("bt_logout").enabled = false;
  set_timer(0);
  fun_zap_mag();
  const int n = station();
  store::Session& s = *cx_.session;
  if (n != 0) {
    const int place = n > kPageButtons ? n - kPageButtons : n;
    button_colour[place - 1] = trade::var_flag(cx_, "mm_rejestr") ? kGrey : kBlue;
    if (station_row(n)) {
      s.replace("STN", {{"wolne", Value("T")}});
      s.flush();
    }
  }
  close_work_areas();
  open_templates();
  trade::set_var(cx_, "akt_stan_m", Value(0));
  pole_stn(0);
  pole_plik_ = "x";
  trade::init_mag(cx_);
  enable({"bt_new_dok", "bt_rej_dok", "bt_dr_dok", "bt_read"}, false);
  pole_init();
  set_timer(kTimerMs);
}

}  // namespace qel::stock
