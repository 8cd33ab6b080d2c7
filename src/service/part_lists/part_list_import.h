// The part-list import of a service order without its window: the files of
// the chosen kind in the part-list folder (LX), the preview of one file (LT)
// and the load of the preview as reservation lines.
//
// A preview already makes what the rule of part_goods.h makes (goods cards,
// currency prices, stock cards) and logs the searches; the load reserves,
// per line, at most the available stock, never below 0, under the stock
// card's lock.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr const char* kFileList = "LX";
inline constexpr const char* kPreview = "LT";
inline constexpr int kFileListArea = 31212, kPreviewArea = 31213;

enum class ListKind { Xfr, Rw };

struct PartListOrder {
  double nabywca = 0;
  double zlecenie = 0;
  double pozycja = 0;
  double magazyn = 0;
  double rabat = 0, rabat_dod = 0;
};

// The part-list folder: std_pth_xfr, the data folder when it is empty.
std::filesystem::path part_list_folder(Context& cx);

class PartListImport {
 public:
  PartListImport(Context& cx, PartListOrder order);

  // "XFR" / "RW": the file list rebuilt and its first file previewed.
  void choose(ListKind kind);
  ListKind kind() const { return kind_; }
  // The preview of the file list's current row.
  void preview_current();
  const std::filesystem::path& file() const { return file_; }
  int preview_rows() const { return rows_; }
  // "wczytaj plik": every preview row as a reservation line; the file erased
  // when asked. Returns the lines written.
  int load(bool erase_file);

 private:
  void preview_xfr(const std::string& text);
  void preview_rw(const std::string& text);
  void log_search(const std::string& code, double qty);
  void add_row(double ind, const std::string& nazwa, const std::string& kod_prod,
               const std::string& kod, double cenaz, double cenas, double ilosc);

  Context& cx_;
  PartListOrder order_;
  ListKind kind_ = ListKind::Xfr;
  std::filesystem::path file_;
  int rows_ = 0;
};

}  // namespace qel::service
