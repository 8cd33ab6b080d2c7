// The work-order print options zdrk_* of ZDRK.MEM without their window: per
// document whether it is ticked, its copies, format letter, default printer
// and description, and the texts and files the layouts use. The file also
// holds the parts-release values, which every save keeps as read.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

struct PrintDoc {
  const char* key;      // zw, kp, kpr, ...
  const char* caption;  // the row's caption
  const char* hint;     // the formats the print tells apart
};
inline constexpr int kPrintDocs = 9;
extern const std::array<PrintDoc, kPrintDocs> kPrintDocList;
// The index of a document key in kPrintDocList, -1 when none.
int print_doc_index(const std::string& key);

struct DocOption {
  bool tick = false;
  int copies = 0;  // 0..9 stored; the print uses at most 3
  std::string format = "S";
  bool default_printer = true;
  std::string opis;
};

struct PrintOptions {
  std::array<DocOption, kPrintDocs> docs;
  bool pap = false;   // pre-printed paper
  int top = 0;        // its top margin in lines
  bool ceng = false;  // nominal prices also on warranty orders ("T"/"N")
  bool sop = false;
  std::string info, zgoda;
  std::array<std::string, 6> ch;
  std::string gw_mail, plk_graf, plk_zal;
};

// The variable of a document's column: prefix c, p, f, pr, n + key.
std::string zdrk_var(const char* column, const char* key);

// The opening: the defaults where nothing is declared, then ZDRK.MEM over them.
PrintOptions read_print_options(Context& cx);
// What the window shows: the attachment is never ticked on opening.
PrintOptions shown_print_options(Context& cx);
// "zapisz": the form into the group, the whole zdrk_* group into ZDRK.MEM.
bool save_print_options(Context& cx, const PrintOptions& o);

}  // namespace qel::service
