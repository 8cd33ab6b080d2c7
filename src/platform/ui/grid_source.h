// What a grid reads: rows of a source in its current order and filter, read
// one at a time and only when shown. The adapter over an open alias moves
// the alias's record pointer; a test fake counts its reads.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/value.h"

namespace qel::ui {

class GridSource {
 public:
  virtual ~GridSource() = default;

  // Rows in the current order and filter.
  virtual int64_t row_count() = 0;
  // Identity (record number) of the row at `pos` (0-based) in the current order; 0 when none.
  virtual int64_t record_at(int64_t pos) = 0;
  // A field of record `rec`, by name; null when there is no such field.
  virtual Value field(int64_t rec, const std::string& name) = 0;

  // The current row as a position; -1 when there is none (end of file, empty).
  virtual int64_t current_row() = 0;
  // Makes the row at `pos` current; false when out of range.
  virtual bool go_to_row(int64_t pos) = 0;

  // Switches to order `order` (a tag name), keeping the current record; false when refused.
  virtual bool set_order(const std::string& order) = 0;
  virtual std::string order() = 0;

  // A screenful is about to be read (true) or has been (false); a source
  // may keep what it reads consistent and cheap in between.
  virtual void reading_screen(bool on) { (void)on; }
};

// The row a computed column or a style rule looks at.
class GridRow {
 public:
  GridRow(GridSource& src, int64_t pos, int64_t rec) : src_(src), pos_(pos), rec_(rec) {}
  int64_t pos() const { return pos_; }
  int64_t record() const { return rec_; }
  Value field(const std::string& name) const { return src_.field(rec_, name); }
  // A text field, as the text it holds ("" for another kind).
  std::string text(const std::string& name) const { return field(name).text(); }
  double number(const std::string& name) const { return field(name).number(); }

 private:
  GridSource& src_;
  int64_t pos_;
  int64_t rec_;
};

}  // namespace qel::ui
