// The label file the system hands to the label program: one label item per
// line, six fields separated by ";" — date YYYY-MM-DD ("0000-00-00" none),
// goods index, producer code, goods name, location, number of labels — the
// texts in UTF-8. Texts are written without quoting, so a ";" inside one
// is read as part of the name: the first two fields and the last one are
// taken from the ends of the line, the producer code is the first of the
// rest and the location its last.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::labelprint {

struct LabelItem {
  std::string date;  // YYYY-MM-DD, or "" for "0000-00-00"
  std::string index;
  std::string code;
  std::string name;
  std::string location;
  int count = 1;
};

// The items of a file; nullopt (with `why`) when a line is not a label line.
std::optional<std::vector<LabelItem>> parse_label_file(std::string_view bytes, std::string* why);

}  // namespace qel::labelprint
