#include "platform/store/store_env.h"

#include <atomic>
#include <cmath>
#include <string>

#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::store {

using expr::FieldSlot;
using expr::StoreFn;

StoreEnv::StoreEnv(Context& cx) : cx_(cx) {
  if (!cx_.session) attach_session(cx_);
  if (!cx_.vars) vars::attach_vars(cx_);
}

// --- fields

FieldSlot StoreEnv::resolve_field(std::string_view alias, std::string_view name) {
  WorkArea* wa = session().area(alias);
  if (!wa) return {alias.empty() ? FieldSlot::kNoField : FieldSlot::kNoAlias, -1};
  int i = wa->table->field_index(name);
  if (i < 0 || i >= kFieldsPerArea) return {FieldSlot::kNoField, -1};
  return {FieldSlot::kFound, wa->number * kFieldsPerArea + i};
}

bool StoreEnv::field_value(int slot, Value& out) {
  WorkArea* wa = session().area(slot / kFieldsPerArea);
  int i = slot % kFieldsPerArea;
  if (!wa || i >= static_cast<int>(wa->table->fields().size())) return false;
  if (wa->eof || wa->table->recno() == 0) {
    // Blank values of the field's type, as the session gives them at EOF.
    std::optional<Value> blank = session().field(wa->alias, wa->table->fields()[i].name);
    if (!blank) return false;
    out = std::move(*blank);
    return true;
  }
  wa->table->get_into(i, out);  // a text read row after row keeps its room
  return true;
}

namespace {

// Epochs are unique in the process: an environment made where an earlier one
// was cannot take that one's bindings for its own.
uint64_t next_epoch() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

void StoreEnv::invalidate() {
  epoch_ = next_epoch();
}

uint64_t StoreEnv::binding_epoch() const {
  const Seen now{cx_.session->layout(), cx_.vars->layout(), cx_.session->current()};
  if (epoch_ == 0 || !(now == seen_)) {
    seen_ = now;
    epoch_ = next_epoch();
  }
  return epoch_;
}

// --- variables

namespace {

Value value_of(const vars::Variable& v) {
  if (const Value* s = v.scalar()) return *s;
  // An array named without a subscript stands for its first element.
  const Value* first = v.array()->item(1);
  return first ? *first : Value(false);
}

}  // namespace

std::optional<Value> StoreEnv::variable(std::string_view name) {
  const vars::Variable* v = vars().variable(name);
  if (!v) return std::nullopt;
  return value_of(*v);
}

// A variable stays where it is until one is made or released (the store's
// layout, part of the epoch).
expr::VarHandle StoreEnv::bind_variable(std::string_view name) {
  const vars::Variable* v = vars().variable(name);
  return {v, v && v->is_array()};
}

void StoreEnv::bound_variable(const void* var, Value& out) {
  // A scalar is copied into the room `out` has (a text read row after row).
  const auto& v = *static_cast<const vars::Variable*>(var);
  if (const Value* s = v.scalar())
    out = *s;
  else
    out = value_of(v);
}

bool StoreEnv::set_variable(std::string_view name, const Value& v) {
  vars().set(name, v);
  return true;
}

bool StoreEnv::is_array(std::string_view name) {
  return vars().is_array(name);
}

std::optional<Value> StoreEnv::element(std::string_view name, int row, int col) {
  const vars::Array* a = vars().array(name);
  if (!a || row < 1 || col < 0) return std::nullopt;
  const Value* v = col == 0 ? a->item(static_cast<size_t>(row))
                            : a->at(static_cast<size_t>(row), static_cast<size_t>(col));
  if (!v) return std::nullopt;
  return *v;
}

bool StoreEnv::set_element(std::string_view name, int row, int col, const Value& v) {
  vars::Array* a = vars().array(name);
  if (!a || row < 1 || col < 0) return false;
  if (col == 0) return a->set_item(static_cast<size_t>(row), v);
  return a->set(static_cast<size_t>(row), static_cast<size_t>(col), v);
}

// --- the store's functions

WorkArea* StoreEnv::area_arg(std::span<const Value> args, size_t i, int& out_error) {
  if (i >= args.size() || args[i].is_null()) return session().cur();
  const Value& a = args[i];
  if (a.is_number()) {
    double n = a.number();
    if (!(n >= 0 && n <= Session::kMaxAreas)) return nullptr;
    return n == 0 ? session().cur() : session().area(static_cast<int>(n));
  }
  if (!a.is_text()) {
    out_error = err::kBadArgument;
    return nullptr;
  }
  std::string alias = text::alltrim(a.text());
  if (alias.empty()) return session().cur();
  WorkArea* wa = session().area(alias);
  if (!wa) out_error = err::kAliasNotFound;
  return wa;
}

namespace {

int select_function(Session& s, std::span<const Value> args, Value& out) {
  if (args.empty() || (args[0].is_number() && args[0].number() == 0)) {
    out = Value(s.current());
    return 0;
  }
  if (args[0].is_number()) {  // SELECT(1): the highest unused area
    int n = Session::kMaxAreas;
    while (n > 0 && s.area(n)) --n;
    out = Value(n);
    return 0;
  }
  if (!args[0].is_text()) return err::kBadArgument;
  out = Value(s.area_of(text::alltrim(args[0].text())));
  return 0;
}

std::string upper_name(const std::string& s) {
  return text::upper(s);
}

}  // namespace

int StoreEnv::store_function(StoreFn fn, std::span<const Value> args, Value& out) {
  switch (fn) {
    case StoreFn::Select:
      return select_function(session(), args, out);
    case StoreFn::Used: {
      int ignored = 0;
      out = Value(args.empty() || !args[0].is_text()
                      ? area_arg(args, 0, ignored) != nullptr
                      : session().area_of(text::alltrim(args[0].text())) != 0);
      return 0;
    }
    case StoreFn::Rlock:
    case StoreFn::Flock:
    case StoreFn::Isrlocked:
    case StoreFn::Isflocked:
      return lock_function(fn, args, out);
    case StoreFn::Tag:
    case StoreFn::Tagcount:
    case StoreFn::Key:
    case StoreFn::Seek:
      return index_function(fn, args, out);
    case StoreFn::Lupdate:
    case StoreFn::Isreadonly:
      return err::kUnknownFunction;
    default:
      return area_function(fn, args, out);
  }
}

// Functions of one area, named by their last (optional) argument.
int StoreEnv::area_function(StoreFn fn, std::span<const Value> args, Value& out) {
  int error = 0;
  size_t at = fn == StoreFn::Field ? 1 : 0;
  WorkArea* wa = area_arg(args, at, error);
  if (error) return error;
  Session& s = session();
  switch (fn) {
    case StoreFn::Recno:
      out = Value(static_cast<double>(wa ? s.recno(wa->alias) : 0), 0);
      return 0;
    case StoreFn::Reccount:
      out = Value(static_cast<double>(wa ? s.reccount(wa->alias) : 0), 0);
      return 0;
    case StoreFn::Deleted:
      out = Value(wa != nullptr && s.deleted(wa->alias));
      return 0;
    case StoreFn::Eof:
      out = Value(wa != nullptr && wa->eof);  // no table open: .F.
      return 0;
    case StoreFn::Bof:
      out = Value(wa != nullptr && wa->bof);
      return 0;
    case StoreFn::Found:
      out = Value(wa != nullptr && wa->found);
      return 0;
    case StoreFn::Alias:
      out = Value(wa ? wa->alias : std::string());
      return 0;
    case StoreFn::Dbf:
      out = Value(wa ? wa->table->path().string() : std::string());
      return 0;
    case StoreFn::Fcount:
      out = Value(static_cast<int>(wa ? wa->table->fields().size() : 0));
      return 0;
    case StoreFn::Field: {
      if (args.empty() || !args[0].is_number()) return err::kBadArgument;
      double n = args[0].number();
      bool in = wa && n >= 1 && n <= static_cast<double>(wa->table->fields().size());
      out = Value(in ? upper_name(wa->table->fields()[static_cast<size_t>(n) - 1].name)
                     : std::string());
      return 0;
    }
    case StoreFn::Order:
      out = Value(wa && wa->order ? upper_name(wa->order->name()) : std::string());
      return 0;
    case StoreFn::Filter:
      out = Value(wa ? wa->filter_text : std::string());
      return 0;
    case StoreFn::Recsize:
      out = Value(static_cast<int>(wa ? wa->table->record_length() : 0));
      return 0;
    case StoreFn::Isexclusive:
      out = Value(wa != nullptr && wa->table->mode() == OpenMode::Exclusive);
      return 0;
    default:
      return err::kUnknownFunction;
  }
}

// RLOCK([area]) / RLOCK(list, area), FLOCK([area]), ISRLOCKED([recno [, area]]),
// ISFLOCKED([area]).
int StoreEnv::lock_function(StoreFn fn, std::span<const Value> args, Value& out) {
  int error = 0;
  bool list_form = fn == StoreFn::Rlock && args.size() == 2;
  size_t at = fn == StoreFn::Isrlocked || list_form ? 1 : 0;
  WorkArea* wa = area_arg(args, at, error);
  if (error) return error;
  if (!wa) return err::kNoTable;
  Session& s = session();
  switch (fn) {
    case StoreFn::Rlock: {
      if (!list_form) {
        out = Value(s.rlock(wa->alias));
        return 0;
      }
      if (!args[0].is_text()) return err::kBadArgument;
      bool all = true;
      std::string list = args[0].text();
      size_t from = 0;
      while (from <= list.size()) {
        size_t comma = list.find(',', from);
        std::string item = text::alltrim(list.substr(from, comma - from));
        if (!item.empty()) {
          double r = std::floor(std::atof(item.c_str()));
          all = r >= 1 && r <= 4294967295.0 && wa->table->lock_record(static_cast<uint32_t>(r)) &&
                all;
        }
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      out = Value(all);
      return 0;
    }
    case StoreFn::Flock:
      out = Value(s.flock(wa->alias));
      return 0;
    case StoreFn::Isflocked:
      out = Value(wa->table->holds_file_lock());
      return 0;
    default: {  // Isrlocked
      uint32_t r = s.recno(wa->alias);
      if (!args.empty() && args[0].is_number()) {
        double n = args[0].number();
        r = n >= 1 && n <= 4294967295.0 ? static_cast<uint32_t>(n) : 0;
      }
      out = Value(wa->table->holds_file_lock() || wa->table->holds_record_lock(r));
      return 0;
    }
  }
}

// TAG([cdx,] [n] [, area]), KEY([cdx,] [n] [, area]): the n-th tag's name or
// key (without n: the controlling tag's); TAGCOUNT([cdx [, area]]);
// SEEK(key [, area [, tag]]) seeks and gives FOUND().
int StoreEnv::index_function(StoreFn fn, std::span<const Value> args, Value& out) {
  Session& s = session();
  int error = 0;
  if (fn == StoreFn::Seek) {
    if (args.empty()) return err::kBadArgument;
    WorkArea* wa = area_arg(args, 1, error);
    if (error) return error;
    if (!wa) return err::kNoTable;
    int keep = s.order_number(*wa);
    if (args.size() > 2) {
      if (!args[2].is_text() && !args[2].is_number()) return err::kBadArgument;
      bool ok = args[2].is_text() ? s.set_order(*wa, text::alltrim(args[2].text()))
                                  : s.set_order(*wa, static_cast<int>(args[2].number()));
      if (!ok) return err::kTagNotFound;
    }
    if (!wa->tag_order()) return err::kNoOrder;
    out = Value(s.seek(*wa, args[0]));
    if (args.size() > 2) s.set_order(*wa, keep);
    return 0;
  }
  // A leading text names the index file: only the structural one is kept.
  size_t first = !args.empty() && args[0].is_text() ? 1 : 0;
  if (fn == StoreFn::Tagcount) {
    WorkArea* wa = area_arg(args, first, error);
    if (error) return error;
    out = Value(wa && wa->indexes ? wa->indexes->count() : 0);
    return 0;
  }
  bool numbered = first < args.size() && args[first].is_number();
  WorkArea* wa = area_arg(args, first + (numbered ? 1 : 0), error);
  if (error) return error;
  int n = numbered ? static_cast<int>(args[first].number()) : (wa ? s.order_number(*wa) : 0);
  TagBinding* b = wa && wa->indexes && n >= 1 ? wa->indexes->tag(n) : nullptr;
  std::string result;
  if (b) result = fn == StoreFn::Tag ? b->name : b->key ? b->key->text() : std::string();
  out = Value(result);
  return 0;
}

}  // namespace qel::store
