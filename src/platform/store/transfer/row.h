// Rows handed between the table store and the foreign file formats. The
// store gives one value per field of the structure it passes, in field
// order; a reader gives back one value per field. Text is UTF-8.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/field.h"
#include "platform/text/codepage.h"

namespace qel::transfer {

using Row = std::vector<Value>;

// Fills `row` with the next record's values; false when none is left.
using RowSource = std::function<bool(Row& row)>;
// Takes one row read from a file; false stops the reading early (not a failure).
using RowSink = std::function<bool(Row& row)>;

// How dates written with separators are read (the environment's SET DATE):
// year first (the system's YYYY.MM.DD), day first, or month first.
enum class DateOrder { Ymd, Dmy, Mdy };

struct ReadOptions {
  text::CodePage code_page = text::CodePage::Win1250;
  DateOrder date_order = DateOrder::Ymd;
};

struct WriteOptions {
  text::CodePage code_page = text::CodePage::Win1250;
  // A 0x1A end-of-file mark after the last line, as the platform's text
  // exports end; readers of ours ignore it.
  bool end_mark = true;
};

// Whether a field goes into foreign files. Memo, general and blob fields and
// system fields stay out of every type but a table; a reader leaves them empty.
bool transferred(const store::FieldDef& f);

}  // namespace qel::transfer
