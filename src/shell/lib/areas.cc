#include "shell/lib/areas.h"

#include "platform/text/codepage.h"

namespace qel::shell::lib {

RecordGuard::RecordGuard(store::Session& s, std::string alias) : s_(s), alias_(std::move(alias)) {
  if (store::WorkArea* wa = open_area(s_, alias_)) {
    at_end_ = wa->eof;
    recno_ = wa->table->recno();
  }
}

RecordGuard::~RecordGuard() {
  store::WorkArea* wa = open_area(s_, alias_);
  if (!wa) return;
  if (!at_end_ && recno_ != 0 && recno_ <= wa->table->record_count()) {
    s_.go(recno_, alias_);
  } else {
    s_.go_bottom(alias_);
    if (!s_.eof(alias_)) s_.skip(1, alias_);  // an empty table is at its end already
  }
}

OrderGuard::OrderGuard(store::Session& s, store::WorkArea& wa, int tag)
    : s_(s), wa_(wa), keep_(s.order_number(wa)) {
  if (tag == 0 || tag == keep_) return;
  ok_ = s_.set_order(wa_, tag);
  changed_ = ok_;
}

OrderGuard::~OrderGuard() {
  if (changed_) s_.set_order(wa_, keep_);
}

store::WorkArea* open_area(store::Session& s, std::string_view alias) {
  if (alias.empty()) return nullptr;
  store::WorkArea* wa = s.area(alias);
  return wa && wa->table ? wa : nullptr;
}

Value field_or(store::Session& s, std::string_view alias, std::string_view name,
               const Value& blank) {
  std::optional<Value> v = s.field(alias, name);
  return v ? *v : blank;
}

std::string field_text(store::Session& s, std::string_view alias, std::string_view name) {
  return field_or(s, alias, name, Value("")).text();
}

double field_number(store::Session& s, std::string_view alias, std::string_view name) {
  return field_or(s, alias, name, Value(0)).number();
}

std::string field_key(store::WorkArea& wa, std::string_view field, std::string_view value,
                      bool upper) {
  std::string t = text::rtrim(value);
  if (upper) t = text::upper(t);
  const int i = wa.table->field_index(field);
  if (i < 0) return t;
  return text::pad_right(t, static_cast<size_t>(wa.table->fields()[static_cast<size_t>(i)].len));
}

bool seek_in(store::Session& s, store::WorkArea& wa, const Value& key, int tag) {
  OrderGuard order(s, wa, tag);
  if (!order.ok()) {
    wa.found = false;
    return false;
  }
  return s.seek(wa, key);
}

}  // namespace qel::shell::lib
