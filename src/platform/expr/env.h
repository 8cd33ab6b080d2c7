// What an expression reads from the world around it: fields of the open
// tables, memory variables and arrays, the store's current-area functions,
// SET EXACT and SET DECIMALS, and the context (clock, error hook, registered procedures).
// The table store and the command interpreter implement it, so the
// evaluator depends on neither.
//
// Names arrive in lower case, aliases in upper case. Fields and variables
// are resolved once to a slot or handle and then read by it, so that an
// expression evaluated for every record does no lookup by name.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/context.h"
#include "platform/core/error.h"
#include "platform/core/value.h"

namespace qel::expr {

// Functions of the store that act on a work area (by default the current one).
enum class StoreFn : uint8_t {
  Recno,
  Reccount,
  Deleted,
  Eof,
  Bof,
  Found,
  Alias,
  Select,
  Used,
  Dbf,
  Field,
  Fcount,
  Order,
  Tag,
  Tagcount,
  Key,
  Filter,
  Rlock,
  Flock,
  Isrlocked,
  Isflocked,
  Lupdate,
  Recsize,
  Seek,
  Isexclusive,
  Isreadonly,
};

// The function's name in upper case ("RECNO").
std::string_view store_fn_name(StoreFn fn);
// The store's function a lower-case name calls: the exact name, else (four
// letters or more) the first whose name it begins, as the language allows.
std::optional<StoreFn> store_fn_by_name(std::string_view lower_name);

// What resolving a field name gave.
struct FieldSlot {
  enum Status : uint8_t { kFound, kNoField, kNoAlias };
  Status status = kNoField;
  int slot = -1;
};

struct VarHandle {
  const void* var = nullptr;  // the environment's own
  bool array = false;
};

class Env {
 public:
  virtual ~Env() = default;

  virtual Context& context() = 0;

  // --- fields
  // `alias` empty = the current work area. Slots stay valid until
  // binding_epoch() changes.
  virtual FieldSlot resolve_field(std::string_view alias, std::string_view name) = 0;
  // The value of a resolved field in its area's current record.
  virtual bool field_value(int slot, Value& out) = 0;
  // Changes whenever a slot or handle given out earlier may mean something
  // else (a table opened or closed, the current area selected anew, a
  // variable made or released). A compiled expression keeps its bindings for
  // one environment object at one epoch: for a whole run over many rows.
  virtual uint64_t binding_epoch() const { return 0; }

  // --- memory variables and arrays
  virtual std::optional<Value> variable(std::string_view name) = 0;
  // Variables bound like fields, where binds_variables(): what a name holds
  // stays what bind_variable() found for as long as binding_epoch() stays
  // (no variable at all when `var` is null), so an expression evaluated per
  // row looks no name up; bound_variable() reads a found one.
  virtual bool binds_variables() const { return false; }
  virtual VarHandle bind_variable(std::string_view /*name*/) { return {}; }
  virtual void bound_variable(const void* /*var*/, Value& /*out*/) {}
  virtual bool set_variable(std::string_view name, const Value& v) = 0;
  virtual bool is_array(std::string_view /*name*/) { return false; }
  // Elements count from 1; `col` is 0 for a single subscript (the n-th element
  // in row order). Out of range or not an array gives nullopt / false.
  virtual std::optional<Value> element(std::string_view /*name*/, int /*row*/, int /*col*/) {
    return std::nullopt;
  }
  virtual bool set_element(std::string_view /*name*/, int /*row*/, int /*col*/,
                           const Value& /*v*/) {
    return false;
  }

  // --- the store's functions: returns 0, or the error number to report.
  virtual int store_function(StoreFn /*fn*/, std::span<const Value> /*args*/, Value& /*out*/) {
    return err::kUnknownFunction;
  }

  // --- settings
  virtual bool exact() const { return false; }  // SET EXACT
  // SET DECIMALS: the fewest places shown for computed results (division,
  // powers, SQRT(), LOG(), VAL() …); fields and literals keep their own.
  virtual int decimals() const { return 2; }
};

}  // namespace qel::expr
