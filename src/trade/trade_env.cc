#include "trade/trade_env.h"

#include <cmath>

#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::trade {

RecordLock::RecordLock(store::Session& s, std::string_view alias) : s_(s), alias_(alias) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa || s.eof(alias)) {
    if (!wa) s.rlock_wait(alias);  // reports the missing alias
    return;
  }
  recno_ = wa->table->recno();
  if (wa->table->holds_record_lock(recno_)) {
    held_ = true;
    return;
  }
  held_ = own_ = s.rlock_wait(alias);
}

RecordLock::~RecordLock() {
  if (!own_) return;
  if (store::WorkArea* wa = s_.area(s_.area_of(alias_))) wa->table->unlock_record(recno_);
}

FileLock::FileLock(store::Session& s, std::string_view alias) : s_(s), alias_(alias) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (wa && wa->table->holds_file_lock()) {
    held_ = true;
    return;
  }
  held_ = own_ = s.flock_wait(alias);
}

FileLock::~FileLock() {
  if (own_) s_.unlock(alias_);
}

Value val(store::Session& s, std::string_view alias, std::string_view field) {
  if (!is_open(s, alias)) return Value();
  return s.field(alias, field).value_or(Value());
}

double num(store::Session& s, std::string_view alias, std::string_view field) {
  return val(s, alias, field).number();
}

std::string txt(store::Session& s, std::string_view alias, std::string_view field) {
  return val(s, alias, field).text();
}

bool is_open(store::Session& s, std::string_view alias) {
  return s.area_of(alias) != 0;
}

bool seek_in(store::Session& s, std::string_view alias, int order, const Value& key) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return false;
  if (s.order_number(*wa) != order && !s.set_order(*wa, order)) return false;
  return s.seek(*wa, key);
}

bool seek_index(store::Session& s, std::string_view alias, double ind) {
  return seek_in(s, alias, 1, Value(text::str(ind, 8)));
}

double var_num(Context& cx, std::string_view name, double def) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v && v->is_number() ? v->number() : def;
}

std::string var_text(Context& cx, std::string_view name, std::string def) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  return v && v->is_text() ? v->text() : def;
}

bool var_flag(Context& cx, std::string_view name) {
  const Value* v = cx.vars ? cx.vars->find(name) : nullptr;
  if (!v) return false;
  if (v->is_logical()) return v->logical();
  return v->is_text() && (v->text() == "T" || v->text() == "1");
}

void set_var(Context& cx, std::string_view name, Value v) {
  cx.vars->set(name, std::move(v));
}

double r2(double v) {
  return text::round_half(v, 2);
}
double r3(double v) {
  return text::round_half(v, 3);
}
double r4(double v) {
  return text::round_half(v, 4);
}

std::string int_text(double v) {
  return text::number_text(std::trunc(v), 0);
}

}  // namespace qel::trade
