#include "platform/ui/alias_grid_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/store/area_guard.h"
#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/ui/key_fraction.h"

namespace qel::ui {

namespace {

// Rows kept read; a screenful is a few dozen, a jump's walk a few hundred.
constexpr size_t kCachedRows = 4096;
// Slots of the rows' index: twice the rows, a power of two.
constexpr size_t kRowSlots = 2 * kCachedRows;

size_t slot_of(uint32_t rec) {
  return (rec * 2654435761u) & (kRowSlots - 1);
}

bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The key text past the function calls it opens with: "UPPER(LEFT(nazwa,20))" -> "nazwa,20))".
std::string_view past_calls(std::string_view key) {
  for (;;) {
    while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
    size_t n = 0;
    while (n < key.size() && name_char(key[n])) ++n;
    size_t open = n;
    while (open < key.size() && key[open] == ' ') ++open;
    if (n == 0 || open >= key.size() || key[open] != '(') return key;
    key.remove_prefix(open + 1);
  }
}

bool starts_with_field(std::string_view key, std::string_view field) {
  key = past_calls(key);
  if (field.empty() || key.size() < field.size()) return false;
  if (!text::equal_ignoring_case(key.substr(0, field.size()), field)) return false;
  return key.size() == field.size() || !name_char(key[field.size()]);
}

}  // namespace

// Puts the alias's own record back into the table's buffer when rows were
// read through it: the bytes it held, so the program sees its record as it
// left it.
class AliasGridSource::Keep {
 public:
  Keep(AliasGridSource& s, store::WorkArea* wa)
      : s_(s), wa_(wa), rec_(wa ? wa->table->recno() : 0), layout_(s.cx_.session->layout()) {
    if (s_.kept_.size() <= s_.keeping_) s_.kept_.emplace_back();
    raw_ = &s_.kept_[s_.keeping_++];
    if (rec_ != 0) raw_->assign(wa->table->raw());
  }
  ~Keep() {
    --s_.keeping_;
    if (!wa_ || wa_->table->recno() == rec_) return;
    if (rec_ != 0 && wa_->table->load_copy(rec_, *raw_)) return;
    wa_->table->read(rec_);
    if (rec_ != 0) ++s_.reads_;
  }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;
  // Tables were opened or closed meanwhile: the area may be gone, nothing is put back.
  void drop() { wa_ = nullptr; }
  uint64_t layout() const { return layout_; }

 private:
  AliasGridSource& s_;
  store::WorkArea* wa_;
  uint32_t rec_;
  uint64_t layout_;  // the session's when made
  std::string* raw_;
};

// The area a walk of the positions began with, for its steps (walk_area).
class AliasGridSource::Walk {
 public:
  Walk(AliasGridSource& s, store::WorkArea* wa)
      : s_(s), outer_(s.walking_), outer_layout_(s.walking_layout_) {
    s_.walking_ = wa;
    s_.walking_layout_ = s_.cx_.session->layout();
  }
  ~Walk() {
    s_.walking_ = outer_;
    s_.walking_layout_ = outer_layout_;
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  AliasGridSource& s_;
  store::WorkArea* outer_;
  uint64_t outer_layout_;
};

AliasGridSource::AliasGridSource(Context& cx, std::string alias)
    : cx_(cx), env_(std::make_unique<store::StoreEnv>(cx)), positions_(*this) {
  alias_ = text::upper(alias);
  if (alias_.empty())
    if (store::WorkArea* wa = cx_.session->cur()) alias_ = wa->alias;
}

AliasGridSource::~AliasGridSource() = default;

// --- the area and its rows

store::WorkArea* AliasGridSource::area() {
  store::Session& s = *cx_.session;
  // The alias's area stays while no table is opened or closed.
  if (s.layout() != area_layout_) {
    area_ = alias_.empty() ? nullptr : s.area(alias_);
    area_layout_ = s.layout();
  }
  store::WorkArea* wa = area_;
  // Asked on every cell: compared in place, copied only when it changed.
  if (wa && shape_.table == wa->table.get() && shape_.order == wa->order.get() &&
      shape_.deleted_hidden == s.deleted_hidden &&
      shape_.filter.size() == wa->filter_text.size() &&
      (shape_.filter.empty() || shape_.filter == wa->filter_text))
    return wa;
  return reshape(wa);
}

store::WorkArea* AliasGridSource::reshape(store::WorkArea* wa) {
  // An open area's shape differs here (area() compared it); a closed one
  // changes nothing once forgotten.
  if (!wa && shape_ == Shape{}) return nullptr;
  shape_ = wa ? Shape{wa->table.get(), wa->order.get(), wa->filter_text,
                      cx_.session->deleted_hidden}
              : Shape{};
  positions_.reset();
  forget_rows();
  field_index_.clear();
  return wa;
}

// A walk of the positions asks for the area at every step: the one the call
// that began the walk found stands while no table is opened or closed; once
// one was, every step looks again.
inline store::WorkArea* AliasGridSource::walk_area() {
  return walking_ && cx_.session->layout() == walking_layout_ ? walking_ : area();
}

void AliasGridSource::forget_rows() {
  // Only the slots taken are freed: a screenful takes a few dozen.
  for (size_t i = 0; i < used_; ++i) slots_[pool_[i]->slot] = 0;
  used_ = 0;
  last_row_ = nullptr;
}

AliasGridSource::Row* AliasGridSource::find_row(uint32_t rec) {
  if (last_row_ && last_row_->rec == rec) return last_row_;
  if (used_ == 0) return nullptr;
  for (size_t i = slot_of(rec);; i = (i + 1) & (kRowSlots - 1)) {
    const uint32_t at = slots_[i];
    if (at == 0) return nullptr;
    if (Row* r = pool_[at - 1].get(); r->rec == rec) return last_row_ = r;
  }
}

bool AliasGridSource::in_order(store::WorkArea& wa) {
  store::TagOrder* t = wa.tag_order();
  store::TagBinding* b = t ? t->binding() : nullptr;
  if (!b || !b->filter || !wa.indexes) return true;
  return wa.indexes->key_of(*b, wa.table->raw(), wa.table->recno()).has_value();
}

void AliasGridSource::evaluate_all(store::WorkArea& wa, Row& r) {
  // Into the values of the row the slot held before: a text keeps its room.
  r.values.resize(exprs_.size());
  if (exprs_.empty()) return;
  store::AreaGuard cur(*cx_.session, wa.number);
  for (size_t i = 0; i < exprs_.size(); ++i) {
    Compiled& c = exprs_[i];
    Value& v = r.values[i];
    if (c.failed || !c.expr) {
      v = Value();
      continue;
    }
    if (!c.expr->evaluate(*env_, v)) {
      v = Value();
      c.failed = true;  // reported once; the column shows .NULL. from now on
    }
  }
}

AliasGridSource::Row* AliasGridSource::load(store::WorkArea& wa, uint32_t rec) {
  if (rec == 0 || !wa.table->read(rec)) return nullptr;
  ++reads_;
  if (used_ >= kCachedRows) forget_rows();
  if (slots_.empty()) slots_.assign(kRowSlots, 0);
  if (pool_.size() <= used_) pool_.push_back(std::make_unique<Row>());
  Row& r = *pool_[used_++];
  size_t i = slot_of(rec);
  while (slots_[i] != 0) i = (i + 1) & (kRowSlots - 1);
  slots_[i] = static_cast<uint32_t>(used_);
  r.rec = rec;
  r.slot = static_cast<uint32_t>(i);
  // A slot's room is a record already: copied over, no checks of size or overlap.
  const std::string_view raw = wa.table->raw();
  if (r.raw.size() == raw.size())
    std::memcpy(r.raw.data(), raw.data(), raw.size());
  else
    r.raw.assign(raw);
  r.visible = cx_.session->visible(wa) && in_order(wa);
  r.evaluated = false;
  return last_row_ = &r;
}

// Walking to a row reads many records; only the rows shown need their
// columns, which may each seek in other tables.
const AliasGridSource::Row* AliasGridSource::evaluated(store::WorkArea& wa, uint32_t rec,
                                                       Row* found) {
  Row* r = found ? found : load(wa, rec);
  if (!r || !r->visible || r->evaluated) return r;
  if (wa.table->recno() != rec && !wa.table->load_copy(rec, r->raw)) return nullptr;
  // The row's record stands as the alias's, also when the alias is past its
  // end or before its start; Keep puts the record back, this the flags.
  const bool eof = wa.eof, bof = wa.bof;
  wa.eof = wa.bof = false;
  evaluate_all(wa, *r);
  wa.eof = eof;
  wa.bof = bof;
  r->evaluated = true;
  return r;
}

AliasGridSource::Row* AliasGridSource::row(store::WorkArea& wa, uint32_t rec) {
  Row* r = find_row(rec);
  return r ? r : load(wa, rec);
}

// --- columns and rules

int AliasGridSource::expression(const std::string& text) {
  auto e = expr::Expression::compile(text, cx_.errors());
  if (!e) return -1;
  exprs_.push_back({std::move(e), false});
  forget_rows();  // rows read so far lack its value
  return static_cast<int>(exprs_.size()) - 1;
}

Value AliasGridSource::value(int64_t rec, int expression_id) {
  store::WorkArea* wa = area();
  if (!wa || expression_id < 0 || rec <= 0) return Value();
  const auto id = static_cast<size_t>(expression_id);
  // The row's other cells were worked out with it: no record is moved.
  Row* found = find_row(static_cast<uint32_t>(rec));
  const Row* r = found;
  if (!found || (found->visible && !found->evaluated)) {
    // Painting a screenful puts the alias's record back once, at its end.
    std::optional<Keep> keep;
    if (!screen_keep_) keep.emplace(*this, wa);
    r = evaluated(*wa, static_cast<uint32_t>(rec), found);
  }
  if (!r || !r->visible || id >= r->values.size()) return Value();
  return r->values[id];
}

std::string AliasGridSource::order_for(const std::string& field) {
  store::WorkArea* wa = area();
  if (!wa || !wa->indexes) return {};
  for (int n = 1; n <= wa->indexes->count(); ++n) {
    store::TagBinding* b = wa->indexes->tag(n);
    if (b && b->key && starts_with_field(b->key->text(), field)) return b->name;
  }
  return {};
}

GridColumn AliasGridSource::column(const std::string& field, const QString& header, int width) {
  return {.header = header, .field = field, .width = width, .order = order_for(field)};
}

GridColumn AliasGridSource::computed(const std::string& expression_text, const QString& header,
                                     int width) {
  int id = expression(expression_text);
  return {.header = header,
          .compute = [this, id](const GridRow& r) { return value(r.record(), id); },
          .width = width};
}

std::function<bool(const GridRow&)> AliasGridSource::condition(const std::string& text) {
  int id = expression(text);
  return [this, id](const GridRow& r) {
    Value v = value(r.record(), id);
    return v.is_logical() && v.logical();
  };
}

ColourRule AliasGridSource::rule(const std::string& text, QColor colour) {
  return {condition(text), colour};
}

std::function<QColor(const GridRow&)> AliasGridSource::colour(const std::string& text) {
  int id = expression(text);
  return [this, id](const GridRow& r) {
    Value v = value(r.record(), id);
    if (!v.is_number()) return QColor();
    auto n = static_cast<int64_t>(std::llround(v.number()));
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                  static_cast<int>((n >> 16) & 0xFF));
  };
}

// --- GridSource

int64_t AliasGridSource::row_count() {
  store::WorkArea* wa = area();
  positions_.reset();
  forget_rows();
  if (!wa) return 0;
  Keep keep(*this, wa);
  Walk walk(*this, wa);
  return positions_.count();
}

int64_t AliasGridSource::record_at(int64_t pos) {
  store::WorkArea* wa = area();
  if (!wa) return 0;
  // Painting a screenful holds the reads already and puts the alias's
  // record back once, at its end.
  if (screen_keep_) {
    Walk walk(*this, wa);
    return positions_.record_at(pos);
  }
  store::ReadHold hold(*cx_.session);
  Keep keep(*this, wa);
  Walk walk(*this, wa);
  return positions_.record_at(pos);
}

Value AliasGridSource::field(int64_t rec, const std::string& name) {
  store::WorkArea* wa = area();
  if (!wa || rec <= 0) return Value();
  auto f = field_index_.find(name);
  if (f == field_index_.end()) f = field_index_.emplace(name, wa->table->field_index(name)).first;
  if (f->second < 0) return Value();
  Keep keep(*this, wa);
  const Row* r = row(*wa, static_cast<uint32_t>(rec));
  return r ? wa->table->decode(r->raw, f->second) : Value();
}

int64_t AliasGridSource::current_row() {
  store::WorkArea* wa = area();
  if (!wa || wa->eof || wa->table->recno() == 0) return -1;
  const uint32_t rec = wa->table->recno();
  store::ReadHold hold(*cx_.session);
  Keep keep(*this, wa);
  const Row* r = row(*wa, rec);
  if (!r || !r->visible) return -1;
  Walk walk(*this, wa);
  return positions_.position_of(rec);
}

bool AliasGridSource::go_to_row(int64_t pos) {
  store::WorkArea* wa = area();
  if (!wa) return false;
  // The walk to the row and the move read the tag and the record once.
  store::ReadHold hold(*cx_.session);
  uint32_t rec = 0;
  {
    Keep keep(*this, wa);
    Walk walk(*this, wa);
    rec = positions_.record_at(pos);
  }
  if (rec == 0) return false;
  // The walk opened or closed nothing (as a rule): the area is still the one at hand.
  return cx_.session->layout() == area_layout_ ? cx_.session->go(*wa, rec)
                                               : cx_.session->go(rec, alias_);
}

bool AliasGridSource::set_order(const std::string& order) {
  store::WorkArea* wa = area();
  if (!wa || !cx_.session->set_order(*wa, order)) return false;
  area();  // the new order starts afresh
  return true;
}

void AliasGridSource::reading_screen(bool on) {
  // The record goes back before the hold ends, read from what the hold read.
  if (on) {
    cx_.session->hold_reads(true);
    // Each record is read once for the screenful: the columns read it then.
    cx_.session->hold_reads_once();
    if (screen_depth_++ == 0) {
      screen_keep_ = std::make_unique<Keep>(*this, area());
    }
  } else {
    if (screen_depth_ > 0 && --screen_depth_ == 0) {
      if (cx_.session->layout() != screen_keep_->layout()) screen_keep_->drop();
      screen_keep_.reset();
    }
    cx_.session->hold_reads(false);
  }
}

std::string AliasGridSource::order() {
  store::WorkArea* wa = area();
  store::TagOrder* t = wa ? wa->tag_order() : nullptr;
  return t ? t->name() : std::string();
}

// --- the area's order as a sequence of visible rows

uint32_t AliasGridSource::visible_from(store::WorkArea& wa, uint32_t rec, bool forward) {
  store::RecordOrder& seq = wa.sequence();
  while (rec != 0) {
    const Row* r = find_row(rec);
    if (!r && !(r = load(wa, rec))) return 0;
    if (r->visible) return rec;
    rec = forward ? seq.next(rec) : seq.prev(rec);
  }
  return 0;
}

uint32_t AliasGridSource::first() {
  store::WorkArea* wa = walk_area();
  return wa ? visible_from(*wa, wa->sequence().first(), true) : 0;
}

uint32_t AliasGridSource::last() {
  store::WorkArea* wa = walk_area();
  return wa ? visible_from(*wa, wa->sequence().last(), false) : 0;
}

uint32_t AliasGridSource::next(uint32_t rec) {
  store::WorkArea* wa = walk_area();
  return wa ? visible_from(*wa, wa->sequence().next(rec), true) : 0;
}

uint32_t AliasGridSource::prev(uint32_t rec) {
  store::WorkArea* wa = walk_area();
  return wa ? visible_from(*wa, wa->sequence().prev(rec), false) : 0;
}

int64_t AliasGridSource::estimated_count(bool& exact) {
  store::WorkArea* wa = walk_area();
  exact = true;
  if (!wa) return 0;
  int64_t n = wa->table->refresh();
  store::TagOrder* t = wa->tag_order();
  store::TagBinding* b = t ? t->binding() : nullptr;
  // A tag with a FOR clause or unique keys holds fewer keys than records.
  if (b && b->tag && (b->filter || b->tag->info().unique)) {
    uint64_t keys = 0;
    if (b->tag->count(keys)) n = static_cast<int64_t>(keys);
  }
  exact = !cx_.session->deleted_hidden && !wa->filter;
  return n;
}

bool AliasGridSource::tag_ends(std::string& first_key, std::string& last_key) {
  store::WorkArea* wa = walk_area();
  store::TagOrder* t = wa ? wa->tag_order() : nullptr;
  store::TagBinding* b = t ? t->binding() : nullptr;
  if (!b || !b->tag) return false;
  cdx::Cursor c = b->tag->cursor();
  if (!c.first()) return false;
  first_key = c.key();
  if (!c.last()) return false;
  last_key = c.key();
  return true;
}

bool AliasGridSource::numeric_tag(store::WorkArea& wa) {
  store::TagOrder* t = wa.tag_order();
  store::TagBinding* b = t ? t->binding() : nullptr;
  if (!b) return false;
  return b->kind == cdx::KeyKind::Numeric || b->kind == cdx::KeyKind::Date ||
         b->kind == cdx::KeyKind::DateTime;
}

uint32_t AliasGridSource::near_fraction(double fraction) {
  store::WorkArea* wa = walk_area();
  if (!wa) return 0;
  uint32_t rec = 0;
  if (store::TagOrder* t = wa->tag_order()) {
    std::string a, b;
    if (!tag_ends(a, b)) return 0;
    // Sought with the order's own cursor: the walk from the record found
    // steps on from where the seek left it, without finding its place in
    // the tag again from the root.
    bool exact = false;
    rec = t->seek(key_at_fraction(a, b, fraction, numeric_tag(*wa)), exact);
    if (rec == 0) return last();
  } else {
    const uint32_t n = wa->table->record_count();
    if (n == 0) return 0;
    rec = 1 + static_cast<uint32_t>(std::llround(std::clamp(fraction, 0.0, 1.0) * (n - 1)));
  }
  uint32_t v = visible_from(*wa, rec, true);
  return v ? v : visible_from(*wa, rec, false);
}

double AliasGridSource::fraction_of(uint32_t rec) {
  store::WorkArea* wa = walk_area();
  if (!wa) return 0;
  if (store::TagOrder* t = wa->tag_order()) {
    std::string a, b;
    const Row* r = row(*wa, rec);
    if (!r || !wa->indexes || !tag_ends(a, b)) return 0;
    auto key = wa->indexes->key_of(*t->binding(), r->raw, rec);
    return key ? key_fraction(a, b, *key, numeric_tag(*wa)) : 0;
  }
  const uint32_t n = wa->table->record_count();
  return n > 1 ? static_cast<double>(rec - 1) / (n - 1) : 0;
}

}  // namespace qel::ui
