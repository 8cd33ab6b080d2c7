// The two searches of the contractor list.
//
// find_as_typed: the search at every change of the search text. The text,
// trimmed and in capitals, is tried as a code (tag 1, when its number is not
// 0), as the start of a short name (tag 2), of a normalised tax number
// (tag 6, through cnv_nip) and of a client card code (tag 5), in that order;
// each step sets the file's order to its tag, so a miss leaves the file in
// tag 5 order, past its last record.
//
// TextSearch: "szukaj", a walk in the current order for the next contractor
// whose short name, four name lines and notes contain the text. A press
// after a walk that ran off the end only arms the next one to start at the
// top; any change of the text arms it too.
#pragma once
#include <string_view>

#include "contractors/records/kind.h"

namespace qel {
class Context;
}

namespace qel::contractors {

bool find_as_typed(Context& cx, Kind k, std::string_view typed);

class TextSearch {
 public:
  void text_changed() { restart_ = true; }
  bool restart() const { return restart_; }
  // True when a contractor was reached.
  bool press(Context& cx, Kind k, std::string_view typed);

 private:
  bool restart_ = true;
};

}  // namespace qel::contractors
