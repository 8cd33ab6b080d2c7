// What the picker's detail panel shows of the current contractor: its
// boxes, the notes with the turnover categories (customers), the consents
// and marks, the contacts box (central arrears, contact persons and their
// categories) and the registration and last-operation labels. With no
// contractor current every text is empty and every number 0.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "contractors/records/kind.h"

namespace qel {
class Context;
}

namespace qel::contractors {

// A consent box: ticked, clear or the third, undetermined state.
enum class Tri { Yes, No, Unknown };
Tri tri_of(const std::string& flag);

// The texts of the panel's boxes by field name: the thirteen boxes, then
// kod, strefa and suma_punkt, held flat in that order (a move fills all).
class PanelBoxes {
 public:
  static constexpr size_t kCount = 16;
  static const std::array<std::string_view, kCount>& names();
  // The text of field `name`; std::out_of_range for a field not shown.
  const std::string& at(std::string_view name) const;
  std::string& operator[](size_t i) { return text_[i]; }
  const std::string& operator[](size_t i) const { return text_[i]; }

 private:
  std::array<std::string, kCount> text_;
};

struct Panel {
  bool current = false;
  double kod = 0;
  PanelBoxes boxes;

  std::string notes;  // "Uwagi"
  Tri zgoda = Tri::Unknown, zgoda_2 = Tri::Unknown;
  char status = 'K';  // K kraj, U unia, Z zagranica
  std::string status_label;
  bool vip = false, at = false;
  std::string vip_label;
  std::string contacts;
  std::string registered;
  std::string last_operation;
  bool supplier_possible = false;  // "Utwórz dostawcę"
};

// The letters A, B, C, D of the turnover categories: 0 "-", 1 "A", 2 "B",
// 3 "C", anything else "D".
std::string category_letters(double p1, double p2, double p3);

Panel read_panel(Context& cx, Kind k);
// A move to the current contractor: its panel and, when `lists` and one is
// current, both document lists rebuilt for it, under one hold of reads.
Panel read_move(Context& cx, Kind k, bool lists);

// The contact persons of a contractor as the panel and the customer card
// list them (kind, code; `with_categories` adds their category names).
std::string contact_lines(Context& cx, const char* kind, double code, bool with_categories,
                          const std::string& line_end);

}  // namespace qel::contractors
