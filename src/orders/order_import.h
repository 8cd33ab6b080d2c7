// The import of order lines from files (zam_o_plk "Zamówienia - import z
// plików"), with no display: the files of the import folder listed in IMPN,
// the chosen file read into the caller's IMPT by the reader of its format
// (I and XLS here, KEB and MB in order_file_readers.h), and on acceptance every row matched to a
// goods card (a missing card made), the file renamed so it is not offered again.
//
// Claims: a file is renamed aside to this station before it is read and
// keeps that name until it is accepted (then it takes its read name) or
// dropped (then it gets its own name back), so a second station reading
// the same file is refused and one file is imported once. Cards are made
// under CN's lock after looking again (new_goods_card).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::orders {

enum class ImportFormat { I, XLS, KEB, MB };

// By name, letter case ignored: ZAMO*.TXT I, *.XLS, *.CSO / *.CSD KEB, else MB.
ImportFormat format_of(std::string_view name);

// One row read, as IMPT takes it.
struct ImportRow {
  std::string kod_prod, nazwa;
  double ilosc = 0, indeks = 0, cenas = 0;
  double cenar = 0, cenaz = 0;
  std::string waluta_s, waluta_r, typ_zam, kontr_kat, komentarz, kod, priorytet;
  double kontr_nr = 0;
  Date kontr_dt;
  std::optional<double> kontrahent;  // the file's; else the window's
  std::optional<double> vat;         // the file's; else glob_vat_a
};

// Format I: the rows of a ZAMOxxxx.TXT text (Windows-1250); nullopt when its
// first line does not begin with "##".
std::optional<std::vector<ImportRow>> read_format_i(std::string_view bytes);
// A number written as text with "." as the point, read up to the first
// character that is no part of it; 0 when none.
double text_number(std::string_view s);
// The XLS layouts over the cells of the first sheet's rows (as text).
std::vector<ImportRow> rows_of_layout1(const std::vector<std::vector<std::string>>& cells);
std::vector<ImportRow> rows_of_layout2(const std::vector<std::vector<std::string>>& cells);
// "ZAMO0001.TXT" -> "ZAMO0001._XT": the third character from the end "_".
std::filesystem::path accepted_name(const std::filesystem::path& file);

class OrderImport {
 public:
  // tp "O" customer order, "D" supplier order; `pust` 1 when the order has lines.
  OrderImport(Context& cx, std::string tp, double ktr, int pust);
  ~OrderImport();

  // IMPZ.MEM read again, the patterns of the kind, the files listed.
  void open();
  bool customer_order() const { return tp_ == "O"; }
  const std::string& folder() const { return folder_; }
  // "zapisz" of the folder editor: saved in IMPZ.MEM, the files listed again.
  void save_folder(const std::string& folder);
  const std::string& patterns() const { return patterns_; }
  void set_patterns(const std::string& p);
  // The KEB files' pattern of the kind: "*.cso" or "*.csd".
  std::string keb_pattern() const;
  // "Ilość znalezionych plików - n", blank without a folder.
  const std::string& count_text() const { return count_; }
  // IMPN filled anew from the folder.
  void list_files();

  // The file of IMPN row `rec` current (0: none).
  void choose(uint32_t rec);
  const std::string& current() const { return current_; }
  ImportFormat format() const { return format_; }
  bool read_done() const { return read_; }

  // "popraw kontrahenta jeśli błędny" (KEB files).
  void set_fix_contractor(bool on) { fix_ktr_ = on; }
  // "wczytaj plik": true when the rows are in IMPT.
  bool read();
  // "akceptacja": rows matched, rob_rez set, the file renamed.
  bool accept(bool reserve);
  // "rezygnacja": rows dropped, the file back, the list shown again.
  void drop();
  // "Rezygnacja": rows dropped, the file back under its name.
  void cancel();

 private:
  std::filesystem::path folder_path() const;
  void append_rows(const std::vector<ImportRow>& rows);
  void give_back();
  std::optional<std::vector<ImportRow>> read_outside(const std::string& bytes);

  Context& cx_;
  std::string tp_;
  double ktr_;
  int pust_;
  std::string folder_, patterns_, count_, current_;
  ImportFormat format_ = ImportFormat::MB;
  bool read_ = false;
  bool fix_ktr_ = true;
  std::filesystem::path file_, claimed_;
};

}  // namespace qel::orders
