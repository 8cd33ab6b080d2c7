// The purchase-list import "Pobieranie listy zakupów z pliku" (read_z_plk)
// as a model that needs no display: the folder's files by a template, one
// file read in its format into IMPT, and the accepted list matched to the
// catalogue (new goods cards for unknown codes) and appended to DOK; the
// source file then gets a new name so it is not offered again.
//
// Lines go from IMPT straight into DOK: no temporary table named after the
// login, so two workstations of one login cannot meet in one file.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/context.h"
#include "platform/core/date.h"
#include "stock/import/staging_formats.h"

namespace qel::stock {

// FAKT.TXT -> FAKT.TX1, a.kt0 -> a.kt1, RIC240A -> RIC240A.old.
std::string renamed_source(const std::string& name);

class ReadZPlk {
 public:
  explicit ReadZPlk(Context& cx);

  void open(const std::string& kind);
  // The supplier price list of slot n (1 to 4) opened as CEN_ZEW, from its
  // folder with its index; other numbers, a format naming no table or a
  // missing table file do nothing.
  void pole_num(int n);
  // The slot opened at opening: cen_main when its format and folder are set,
  // else the first slot that has both; 0 for none.
  int price_slot() const;
  // The format letter typed: the template follows it.
  void set_typ(const std::string& letter);
  void pole_ref();                         // the file list
  void pole_pok(const std::string& file);  // the current file
  void bt_kor();                           // "zmień" / "zapisz"
  void bt_read();
  void bt_rez();
  void bt_akc();
  // Splits the current format F file into one file per invoice.
  void dziel_F();
  void close() { closed = true; }

  // Fields by their control names.
  std::string pole_rodzaj, pole_pth, pole_tpl, pole_typ, pole_adr, pole_wal, pole_wal2;
  double pole_dst = 0, pole_narzut = 0;
  std::array<std::string, 5> pole_p, pole_g;
  bool ch_lok = false, ch_vat = true;
  bool ch_lok_visible = false;
  std::string pole_plk, pole_fr, lab_err, pole_status = "PLIKI";
  Date pole_dt;
  std::string bt_kor_caption = "zmień";
  bool editing = false, tpl_read_only = false;
  bool bt_read_on = false, bt_akc_on = false, bt_rez_on = false, lu_visible = false;
  bool closed = false;

 private:
  std::string kind2() const { return pole_rodzaj.substr(0, 2); }
  bool pz() const { return kind2() == "PZ"; }
  ListEnv env() const;
  void load_fields();
  void store_fields();
  std::filesystem::path folder() const;
  bool suits_kind(std::string_view bytes) const;
  void refuse(const std::string& text);
  double match(double& ind, std::string& code);

  Context& cx_;
};

// The window and its procedure (read_z_plk_window.cc).
void register_read_z_plk(class Registry& r);

}  // namespace qel::stock
