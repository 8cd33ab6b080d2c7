// Stocktaking printouts (rem_drk): the goods of the current warehouse as
// stocktaking stock (layout rem_drk), count sheets (rem_drka) or one barcode
// label per item, through filters by name, producer code and locations; the
// rows also as an Excel 5 copy rem_<YYYYMMDDhhmmss>.xls in the user's folder.
#pragma once
#include <array>
#include <filesystem>
#include <string>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

class StockPrint {
 public:
  // loc_offered: the location order may be chosen; typ: 1 uncounted as stock.
  StockPrint(Context& cx, int loc_offered, int typ);
  std::string caption() const;
  bool loc_offered() const { return loc_; }

  int opc_zkr = 1, opc_hr = 1, opc_zest = 1, opc_jako = 1, opc_stan = 1;
  bool ch_bs = false, ch_poms = false, ch_ex = false;
  bool ch_bk = true;  // "bez kod.kresk.": rem_bk "BK", else "KOD"
  std::string pole_kom;
  std::array<std::string, 4> pn;
  std::string po, pl, pl_r;

  void pole_cls();
  // Whether an item passes the filters.
  bool pole_lok(const std::string& nazwa, const std::string& kod_prod, const std::string& lokal,
                const std::string& lokal_rez) const;
  // The print-as choice with its effect on "bez stanów".
  void set_jako(int choice);

  // "Drukuj": rows made and sent; the number of rows (-1 refused). A PDF
  // file, when set, takes the printout in place of the printer dialog.
  int drukuj();
  std::filesystem::path pdf_file;
  std::filesystem::path last_xls;

 private:
  bool make_rows();
  Context& cx_;
  bool loc_;
  int typ_;
};

void register_rem_drk(Registry& r);

}  // namespace qel::stock
