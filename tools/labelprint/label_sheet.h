// Labels drawn as PDF pages, one page per label, each item as many times as
// it asks. Type "1" is 89 x 41 mm and type "2" 58 x 32 mm, both with the
// goods index as an EAN-8 (seven digits and the check digit); type "3" is
// 89 x 41 mm with an EAN-13 of the location field's twelve digits (the
// goods' info_1 the system puts there). An index of more than seven digits,
// or a type 3 location that is no EAN base, prints as Code 128 instead.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "label_items.h"

namespace qel::labelprint {

struct LabelSize {
  double width_mm;
  double height_mm;
  bool ean13;
};

// The size of a label type; an unknown type prints as type 1.
LabelSize label_size(std::string_view type);

struct Barcode {
  enum class Kind { Ean8, Ean13, Code128 };
  Kind kind;
  std::string data;  // what is encoded (EAN without its check digit)
};
Barcode barcode_of(const LabelItem& item, const LabelSize& size);

// Writes the labels to `pdf`; false (with `why`) when it cannot.
bool write_labels(const std::vector<LabelItem>& items, std::string_view type,
                  const std::filesystem::path& pdf, std::string* why);

}  // namespace qel::labelprint
