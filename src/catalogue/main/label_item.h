// "Fiszka": the label line of the current catalogue item in the current
// warehouse, for the label program (shell/services/labels.h writes the file
// and runs it). A ";" in a text becomes ",", so the line keeps its six fields.
#pragma once
#include <string>

#include "shell/services/labels.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

// The item of goods `ind` (CN on it): the date of its newest PZ turnover
// line (none after 201 others), the location of its stock card ("-" when
// none) or, for label type "3", the first 12 characters of info_1; `count`
// labels, held to one digit.
shell::services::LabelItem label_item(Context& cx, double ind, const std::string& type, int count);

// The text with every ";" turned into ",".
std::string label_text(const std::string& s);

}  // namespace qel::catalogue
