// Objects of the language: windows and their controls, reached by dotted
// names (`o.pole_seek.Value`, `get_users.Caption`, `o.bt_ok.Click()`). The
// evaluator and the interpreter know only this interface; the window kit
// implements it and installs it into the context's registry, so that the
// store never knows of Qt.
//
// A path is the head and its members, names in lower case: {"o",
// "pole_seek", "value"}. The head is an object reference (what CREATEOBJECT
// gave, read from a variable) or a name that stands for an open window.
// Failures carry the platform's numbers (1733 a class not found, 1734 a
// property not found, 1924 a name that is no object, 1925 an unknown
// member …) and are reported once by the caller.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/expr/failure.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::err {
inline constexpr int kDataTypeInvalidForProperty = 1732;  // a property refuses the value's type
inline constexpr int kClassNotFound = 1733;               // no class of that name is registered
inline constexpr int kPropertyNotFound = 1734;            // the object has no such property
inline constexpr int kPropertyReadOnly = 1743;            // the property cannot be set
inline constexpr int kNotAnObject = 1924;                 // the name stands for no object
inline constexpr int kUnknownMember = 1925;  // no member (control or method) of that name
}  // namespace qel::err

namespace qel::expr {

class ObjectSpace {
 public:
  virtual ~ObjectSpace() = default;

  // Whether `text` is a reference handed out by create().
  virtual bool is_reference(std::string_view text) const = 0;
  // Whether `name` stands for an open window (its current object).
  virtual bool names_object(std::string_view name) const = 0;

  // CREATEOBJECT(class, args…): the object built and initialised, its
  // reference in `out` (.NULL. when its opening refused, as an Init giving .F.).
  virtual bool create(std::string_view class_name, std::vector<Value>& args, Value& out,
                      Failure& why) = 0;
  virtual bool get(std::span<const std::string> path, Value& out, Failure& why) = 0;
  virtual bool set(std::span<const std::string> path, const Value& v, Failure& why) = 0;
  // A method or event: path's last name is the method.
  virtual bool call(std::span<const std::string> path, std::vector<Value>& args, Value& out,
                    Failure& why) = 0;

  // DO name WITH …, when no procedure is registered under `name`: a window
  // class opens as the current window of its name; otherwise a routine of
  // the window opened last that has it runs. `found` false when neither.
  virtual bool run_named(std::string_view name, std::vector<Value>& args, Failure& why,
                         bool& found) = 0;
  // DO name WITH … of a registered procedure: an open window that has a
  // routine of that name runs it instead (the one opened last), so a flat
  // call reaches the window at work. `found` false when none has it.
  virtual bool run_window_routine(std::string_view name, std::vector<Value>& args, Failure& why,
                                  bool& found) {
    (void)name, (void)args, (void)why;
    found = false;
    return true;
  }
};

class Env;

// The object a head names: a variable holding a reference, else an open
// window of that name (`head` is then the name). False when it is neither.
bool object_head(Env& env, std::string_view name, std::string& head);

// The type letter of `v` for TYPE() and VARTYPE(): 'O' for an object reference.
char type_letter(Context& cx, const Value& v);

// Installs `space` for every interpreter and evaluator over `registry`.
void install_objects(Registry& registry, std::shared_ptr<ObjectSpace> space);
// The installed space, or nullptr (a context without windows).
ObjectSpace* objects(Context& cx);

}  // namespace qel::expr
