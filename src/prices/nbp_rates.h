// The work of the central-bank rate window tab_nbp: the fetch of a range of
// days into TAB_KUR (one row per currency and day, the average rate from
// table A, buying and selling from table C), the currency buttons of the
// newest day, the three-month rule of "Odśwież tabelę" and the export.
//
// The whole answer is checked before a row is written (import_check.h: cut,
// NULs, CR-only ends, long lines, code page; a rate too big for its field)
// and refused whole when damaged. Then each line is checked: its type a
// letter, its day a real YYYY.MM.DD, its symbol three capitals, its rates
// numbers not below 0; a bad line is skipped and counted.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/text/import_check.h"

namespace qel {
class Context;
}

namespace qel::prices {

inline constexpr int kCurrencyButtons = 48;
// Rows of one Excel 5 sheet below its heading.
inline constexpr size_t kSheetRows = 16383;

struct AnswerRead {
  int lines = 0;                       // rows written or updated
  int skipped = 0;                     // bad lines left out
  std::optional<text::Damage> damage;  // set: refused whole, nothing written
};

// The answer file into TAB_KUR and the name slots wal_k<n>/wal_n<n>.
AnswerRead read_answer(Context& cx, const std::filesystem::path& file);

// The first day of the third month before the month of `d`.
Date earliest_from(Date d);

class NbpRates {
 public:
  explicit NbpRates(Context& cx);
  ~NbpRates();

  // Opening: the dates, the offer of a fetch from the newest day, the buttons.
  void open();
  Date from, to;
  const std::string& currency() const { return kod_wal_; }
  // Captions of the 48 buttons ("" for a disabled one).
  const std::vector<std::string>& buttons() const { return buttons_; }
  void choose(const std::string& caption);
  // True when the fetch brought an answer (its rows are written).
  bool fetch(Date d0, Date d1);
  // "Odśwież tabelę".
  bool refresh();
  // "Eksport ": the file written, or empty; the newest `sheet_rows` rows go in.
  std::filesystem::path export_table(size_t sheet_rows = kSheetRows);
  // The name of a symbol from the first slot holding it.
  std::string name_of(const std::string& symbol) const;
  // The export file of the current currency.
  std::filesystem::path export_file() const;

 private:
  void label_buttons();
  Context& cx_;
  std::string kod_wal_ = "EUR";
  std::vector<std::string> buttons_;
};

}  // namespace qel::prices
