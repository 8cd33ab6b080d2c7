// A grid's rows over an open alias of the table store: the alias's records
// in its current order (physical or a tag) and filter, deleted ones hidden
// under SET DELETED ON, read one at a time as the grid shows them.
//
// - The grid's current row is the alias's record: go_to_row() moves the
//   record pointer; after the program moved it (a seek, a skip) the view's
//   show_current() finds its row again.
// - Reading rows never moves the record pointer: a row is read into the
//   table's buffer and the alias's own record read back before returning.
// - Row positions come from RowPositions (row_positions.h): exact from the
//   top, counted from the end near the end, estimated elsewhere (physical
//   order by record number, a tag by the key's place between its first and
//   last key). The row count is the records of the table (the keys of a tag
//   with a FOR clause) until the rows have been walked: a scroll bar over
//   hidden records is that much too long, and rows past the true end show
//   blank until the next refresh.
// - row_count() starts afresh (positions, rows read): the grid model asks
//   it only when the data changed, so GridView::refresh() is the one call
//   after appends, deletes, replaces or a change of order or filter. A
//   table opened again, another order or filter set by the program, or SET
//   DELETED switched is noticed by itself.
// - Columns show fields or expressions of the language evaluated with the
//   row's record as the alias's record (and the alias current), also while
//   the alias stands at its end of file; colour and
//   bold rules are expressions too. An expression that cannot be compiled
//   or fails on a row is reported once and shows .NULL. from then on.
// - A header click orders by the column's tag: the first tag whose key,
//   past any function calls it opens with (UPPER(, STR( …), starts with the
//   column's field.
#pragma once
#include <QColor>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/context.h"
#include "platform/expr/expression.h"
#include "platform/store/store_env.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/grid_source.h"
#include "platform/ui/row_positions.h"

namespace qel::ui {

class AliasGridSource : public GridSource, private RowSequence {
 public:
  // Over alias `alias` of the context's session (attached when missing).
  AliasGridSource(Context& cx, std::string alias);
  ~AliasGridSource() override;

  const std::string& alias() const { return alias_; }

  // --- columns and rules
  // A column showing a field; its order is the tag of that field, if any.
  GridColumn column(const std::string& field, const QString& header, int width = 80);
  // A column showing the value of an expression.
  GridColumn computed(const std::string& expression, const QString& header, int width = 80);
  // A condition for first_match(); false on a row where it fails.
  std::function<bool(const GridRow&)> condition(const std::string& expression);
  ColourRule rule(const std::string& expression, QColor colour);
  // A colour given by an expression as an RGB number (red + green * 256 +
  // blue * 65536); the grid's own colour when it gives no number.
  std::function<QColor(const GridRow&)> colour(const std::string& expression);
  // The value of a registered expression (see expression()) on a row.
  Value value(int64_t rec, int expression_id);
  // Compiles an expression the rows will be evaluated for; -1 (reported)
  // when it does not compile.
  int expression(const std::string& text);
  // The tag whose key starts with `field` ("" when none).
  std::string order_for(const std::string& field);

  // --- GridSource
  int64_t row_count() override;
  int64_t record_at(int64_t pos) override;
  Value field(int64_t rec, const std::string& name) override;
  int64_t current_row() override;
  bool go_to_row(int64_t pos) override;
  bool set_order(const std::string& order) override;
  std::string order() override;
  // Holds the session's index reads (store::Session::hold_reads) over a screenful.
  void reading_screen(bool on) override;

  // Records this source read from the table (rows and the alias's record
  // read back), for tests and benchmarks.
  int64_t records_read() const { return reads_; }
  bool count_exact() const { return positions_.count_exact(); }

 private:
  struct Row {
    uint32_t rec = 0;
    uint32_t slot = 0;  // its place in slots_
    bool visible = false;
    bool evaluated = false;  // values are worked out when first shown, not while walking
    std::string raw;
    std::vector<Value> values;  // one per registered expression
  };
  struct Compiled {
    std::optional<expr::Expression> expr;
    bool failed = false;
  };
  class Keep;
  class Walk;

  // The alias's area, null when it is not open; a change of its table,
  // order, filter or SET DELETED starts the rows afresh. The routines below
  // take what one call found: a cell asks once.
  store::WorkArea* area();
  store::WorkArea* reshape(store::WorkArea* wa);  // area() when the shape changed
  store::WorkArea* walk_area();
  // The cached row of `rec`, reading it when needed; null when it cannot be read.
  Row* row(store::WorkArea& wa, uint32_t rec);
  Row* load(store::WorkArea& wa, uint32_t rec);
  Row* find_row(uint32_t rec);
  // The row with its expressions' values; null when it cannot be read.
  // `found`: the cached row of `rec`, null when none is.
  const Row* evaluated(store::WorkArea& wa, uint32_t rec, Row* found);
  bool numeric_tag(store::WorkArea& wa);
  void evaluate_all(store::WorkArea& wa, Row& r);
  bool in_order(store::WorkArea& wa);  // the loaded record belongs to the order (a tag's FOR)
  void forget_rows();

  // --- RowSequence over the area's order
  uint32_t first() override;
  uint32_t last() override;
  uint32_t next(uint32_t rec) override;
  uint32_t prev(uint32_t rec) override;
  int64_t estimated_count(bool& exact) override;
  uint32_t near_fraction(double fraction) override;
  double fraction_of(uint32_t rec) override;
  uint32_t visible_from(store::WorkArea& wa, uint32_t rec, bool forward);
  bool tag_ends(std::string& first, std::string& last);

  Context& cx_;
  std::unique_ptr<store::StoreEnv> env_;
  std::string alias_;
  RowPositions positions_;
  std::vector<Compiled> exprs_;
  // The rows read since the last refresh: the first used_ of pool_ (each
  // on its own: rows handed out stay where they are), found through slots_
  // (open addressing, a row's index + 1, 0 free). Rows keep their room
  // from one refresh to the next: a screenful allocates nothing.
  std::vector<std::unique_ptr<Row>> pool_;
  size_t used_ = 0;
  std::vector<uint32_t> slots_;
  // The row found or read last: a row's cells ask for it one after another.
  Row* last_row_ = nullptr;
  std::unordered_map<std::string, int> field_index_;
  // What the positions were counted for; a change starts afresh.
  struct Shape {
    const void* table = nullptr;
    const void* order = nullptr;
    std::string filter;
    bool deleted_hidden = false;
    bool operator==(const Shape&) const = default;
  } shape_;
  int64_t reads_ = 0;
  // The copies Keep makes of the alias's record, one per nesting level,
  // kept with their room: a screenful makes one per cell.
  std::deque<std::string> kept_;  // a deque: growing moves none
  size_t keeping_ = 0;
  // The alias's record as a screenful's painting found it (reading_screen).
  std::unique_ptr<Keep> screen_keep_;
  int screen_depth_ = 0;
  // The alias's area as found in the session's layout area_layout_.
  store::WorkArea* area_ = nullptr;
  uint64_t area_layout_ = ~uint64_t{0};
  // The area of the walk under way (Walk), null outside one, and the
  // session's layout it was found in.
  store::WorkArea* walking_ = nullptr;
  uint64_t walking_layout_ = 0;
};

}  // namespace qel::ui
