// The dealer-file import "Pobieranie listy zakupów z pliku" (read_plk) as a
// model that needs no display: the folder's dealer files, one file read
// into the cursors IMPF/IMPT/IMPB/IMPC (dealer_file.h), a sale price
// proposed for every line, and one chosen invoice taken into the receipt
// being prepared: its header into the stock window's controls, its lines
// into DOK, with new goods cards and currency retail prices.
//
// The dealer check is on when the window opens, and the records it drops
// are counted in lab_deal. A currency without a rate converts no list
// price: such a line gets at least the minimum markup.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"

namespace qel {
class Registry;
}

namespace qel::stock {

class Desk;

class ReadPlk {
 public:
  explicit ReadPlk(Context& cx);

  void open(const std::string& kind);
  void pole_ref();              // the file list and the supplier price list
  void pole_pok(uint32_t row);  // the current file from IMPN's row (from 1)
  void set_ch_aut(bool on);     // each change chooses the current file again
  void set_ch_deal(bool on);
  void set_ch_licz(bool on);
  void set_wal(const std::string& wal);  // today's rate into pole_kurs
  void set_typ(const std::string& letter);
  void bt_read();
  void choose_invoice(const std::string& faktura);
  void command2();  // "przełącz"
  void bt_rez();
  // Takes the chosen invoice into the document of `zak` (nullptr: no stock
  // window open); true when it did and the window closes.
  bool bt_akc(Desk* zak);
  void bt_del();
  void bt_kor();
  void close() { closed = true; }

  // The sale price of the current IMPT row (its cenas, waluta_t and grupa
  // written back).
  void propose();

  // Fields by their control names.
  std::string pole_rodzaj, pole_pth, pole_tpl, pole_typ = "D", pole_wal, pole_wal2, pole_deal,
                                               pole_fl;
  double pole_dst = 0, pole_narzut = 0, pole_kurs = 0, pole_nr_cen = 1;
  std::array<std::string, 5> pole_p, pole_g;
  bool ch_use = false, ch_licz = true, ch_dew = false, ch_lok = false;
  bool ch_deal = false, ch_vat = true, ch_aut = true;
  bool ch_lok_visible = false, editing = false, tpl_read_only = false;
  std::string pole_plk, pole_file, pole_fr, pole_zam = "Z", sgn;
  Date pole_dt;
  std::string lab_err, lab_cen, lab_net, lab_zam, lab_deal, bt_kor_caption = "zmień";
  std::string bt_del_tip = "wszystkie faktury wczytane - można usuwać";
  bool lab_cen_visible = false;
  bool bt_read_on = false, bt_akc_on = false, bt_rez_on = false, bt_del_on = false;
  bool read = false;  // the current file's lists are shown
  bool closed = false;
  std::string faktura;  // the chosen invoice
  uint32_t file_row = 0;

 private:
  void load_fields();
  void store_fields();
  std::filesystem::path file_path() const;
  void open_price_list();
  std::string item_lookup(std::string code, double& ind);
  void take_currency_price(double ind, const std::string& taryfa);
  void rename_question();

  Context& cx_;
};

void register_read_plk(Registry& r);

}  // namespace qel::stock
