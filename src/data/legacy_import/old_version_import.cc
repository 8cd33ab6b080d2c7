#include "data/legacy_import/old_version_import.h"

#include <vector>

#include "data/files.h"
#include "data/legacy_import/cnv_bazy_pl.h"
#include "data/legacy_import/derived_fields.h"
#include "data/library/text_functions.h"
#include "data/maintenance/check_sys.h"
#include "data/open/slots.h"
#include "data/rebuild/folders.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/copy.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"

namespace qel::data {

namespace {

constexpr std::string_view kMain[] = {
    "TAB_KUR",  "KODY",     "ODBIORCY", "DOSTAWCY", "STREFY",   "ADRESY",  "FAKTURY", "DOSTAWY",
    "OPER_KAS", "STAN_KAS", "WPLATY",   "CENNIK",   "MAGAZYNY", "HIB_DEK", "RAB_GR",  "ZAM_ARCH",
    "WYDANIA",  "CENY_SPE", "CENY_DEW", "ZAMIEN",   "DOS_DEW",  "FAK_DEW", "GRUPY",   "GR_LISTA",
    "CLA",      "KOMPLETY", "WYP_ZLEC", "WYP_CENY", "OZN_ODB",  "DEPOZYTY"};
constexpr std::string_view kWarehouse[] = {"MAGAZYN",  "REJESTR", "OBROTY", "DOS_PART", "ZAM_PART",
                                           "WYD_PART", "OBR_WYP", "SERIES", "WYP_LIST", "WYP_ZWRT"};

constexpr int kImportArea = 1;
constexpr int kPauseMs = 100;
constexpr const char* kWrongFolder = "CHYBA WPISAŁEŚ ZŁY KATALOG !";

void tell(Context& cx, const std::string& text, const std::string& title) {
  if (cx.dialogs) cx.dialogs->tell(text, title);
}

// The current table `file` opened alone as `alias`, emptied and filled from
// the old table `old` when that is there. False when the current one did not open.
bool refill(Context& cx, const std::string& base, const std::string& file, const std::string& alias,
            const std::string& old) {
  store::Session& s = *cx.session;
  s.select(kImportArea);
  DbcRequest r;
  r.baza = base;
  r.a_plik = file;
  r.stato = "E";
  r.ali = alias;
  if (!open_dbc(cx, r)) return false;
  s.zap(alias);
  if (data_file_exists(cx, old + ".DBF")) store::append_from(s, alias, old, {});
  return true;
}

void close_alias(Context& cx, const std::string& alias) {
  if (int area = cx.session->area_of(alias)) cx.session->close(area);
}

std::vector<int> main_tables(Context& cx, const std::string& old, ImportView& view) {
  std::vector<int> warehouses;
  use_database(cx, "QEL");
  for (std::string_view t : kMain) {
    std::string name(t);
    view.folder_box(name);
    if (refill(cx, "QEL", name, name, old + name)) {
      if (name == "KODY") clear_passwords(cx);
      if (name == "MAGAZYNY") warehouses = tidy_warehouses(cx);
      if (name == "ZAM_ARCH") {
        split_orders(cx, "QEL", "", "ZAM_ARCO", old + "ZAM_ARCH", "O");
        split_orders(cx, "QEL", "", "ZAM_ARCD", old + "ZAM_ARCH", "D");
      }
      if (name == "FAKTURY" || name == "DOSTAWY")
        fill_stamps(cx, name, "data_rej", "godzina", "time_rej");
      if (name == "WPLATY") payment_stamps(cx);
      close_alias(cx, name);
    }
    pause(cx, kPauseMs);
  }
  return warehouses;
}

void warehouse_tables(Context& cx, int n, const std::string& old, ImportView& view) {
  std::string nn = strzero(n, 2);
  std::string folder = warehouse_folder(n);
  std::string base = container_of(folder);
  std::string old_folder = old + "MAG_" + nn + "\\";
  view.folder_box("czekaj...");
  gen_mag(cx, n, false);
  use_database(cx, base);
  for (std::string_view t : kWarehouse) {
    std::string name(t);
    view.folder_box("mag_" + nn + "\\" + name);
    if (data_file_exists(cx, folder + name + ".DBF") &&
        refill(cx, base, folder + name, name, old_folder + name)) {
      if (name == "MAGAZYN") stock_locations(cx);
      if (name == "ZAM_PART") {
        split_orders(cx, base, folder, "ZAM_PARO", old_folder + "ZAM_PART", "ZO");
        split_orders(cx, base, folder, "ZAM_PARD", old_folder + "ZAM_PART", "ZD");
      }
      if (name == "REJESTR") fill_stamps(cx, name, "data_rej", "godzina", "time_rej");
      if (name == "OBROTY") movement_stamps(cx, base, folder);
      close_alias(cx, name);
    }
    pause(cx, kPauseMs);
  }
}

}  // namespace

std::span<const std::string_view> old_main_tables() {
  return kMain;
}
std::span<const std::string_view> old_warehouse_tables() {
  return kWarehouse;
}

ImportStart check_before_import(Context& cx, const std::string& old_folder, ImportView& view) {
  std::string folder = text::alltrim(old_folder);
  if (folder.empty()) {
    view.status("");
    tell(cx, "Wpisz właściwą ścieżkę do katalogu z poprzednią wersją QEL i powtórz wczytywanie",
         kWrongFolder);
    return ImportStart::CloseDialog;
  }
  std::string cennik = folder + "\\CENNIK.DBF";
  if (!data_file_exists(cx, cennik)) {
    view.status("");
    tell(cx, "Nie mogę odnaleźć pliku: " + cennik, kWrongFolder);
    return ImportStart::CloseDialog;
  }
  close_all(cx);
  if (!cx.session) store::attach_session(cx);
  store::Session& s = *cx.session;
  s.select(kImportArea);
  DbcRequest r;
  r.baza = "QEL";
  r.a_plik = "CENNIK";
  r.stato = "E";
  r.ali = "CN";
  if (!open_dbc(cx, r)) {
    tell(cx, "Błąd... Nie mogę dostać się do danych w katalogu docelowym...", "");
    return ImportStart::StayOpen;
  }
  bool held = s.reccount("CN") > 0;
  close_alias(cx, "CN");
  if (held && (!cx.dialogs ||
               !cx.dialogs->ask_yes_no("Czy na pewno skasować dane aktualnego WIN_QEL i ponownie "
                                       "wczytać z podanej przez Ciebie lokalizacji?!",
                                       "UWAGA !!! W folderze docelowym są już jakieś zapisy !!!")))
    return ImportStart::StayOpen;
  return ImportStart::Go;
}

void import_old_version(Context& cx, const std::string& old_folder, OldLetters letters,
                        ImportView& view) {
  if (!cx.session) store::attach_session(cx);
  std::string old = fun_pth(old_folder);
  std::vector<int> warehouses = main_tables(cx, old, view);
  close_all(cx);
  for (int n : warehouses) warehouse_tables(cx, n, old, view);
  cx.session->flush();
  close_all(cx);
  view.folder_box("");
  view.status("");
  if (letters == OldLetters::None) return;
  view.status("A teraz dokonam konwersji polskich znaków...");
  view.folder_box("wiesz, to chwilę potrwa... zapal sobie i wypij herbatkę...");
  cnv_bazy_pl(cx, letters == OldLetters::Latin2 ? "L" : "M", "W");
}

}  // namespace qel::data
