/*
 * Prepares the tables and variables a picker reads, shows it through show_class and then restores
 * the work area or collects the answer. The three procedures ignore what show_class returns, so
 * their closing steps run alike whether or not a window appeared.
 */
#include "trade/documents/lookup_pickers.h"

#include <vector>

#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"

namespace qel::trade {
namespace {

// The picker's search list: one row of four columns, and its state.
void declare_search_list(Context& cx) {
  vars::VarStore& v = *cx.vars;
  v.declare("get_kl_obj", Value(false));
  v.declare_array("tb_zl", 1, 4);
  vars::Array* tb = v.array("tb_zl");
  tb->set(1, 1, Value(""));
  tb->set(1, 2, Value("  "));
  tb->set(1, 3, Value("  "));
  tb->set(1, 4, Value(0));
  v.declare("tb_lp", Value(0));
  v.declare("first_s", Value(true));
}

}  // namespace

bool show_class(Context& cx, const std::string& name, std::vector<Value> args) {
  // The class's entry, so that an opener procedure of the same name is not re-entered.
  const std::string entry = ui::class_entry(name);
  const bool there = cx.registry().find(entry) != nullptr;
  // Called even when the entry is missing, since this is the call that tells the user so.
  shell::lib::run_or_tell(cx, entry, std::move(args));
  return there;
}

void znajdz_kli(Context& cx, const std::string& kto) {
  store::Session& s = *cx.session;
  const char* alias = kto == "O" ? "ODB" : kto == "D" ? "DST" : "PRAC";
  const char* whom = kto == "O" ? "odbiorcę" : kto == "D" ? "dostawcę" : "pracownika";
  declare_search_list(cx);
  // A table that is not open is passed over here, but the picker is still shown with its alias.
  if (is_open(s, alias)) {
    s.select(alias);
    s.go_top(alias);
  }
  show_class(cx, "get_kli", {Value(std::string("Znajdź ") + whom), Value(alias)});
  // Selected again because the window may have left another area current.
  if (is_open(s, alias)) s.select(alias);
}

void znajdz_kat(Context& cx, const std::string& tp, const std::string& zk) {
  show_class(cx, "get_kat", {Value(tp), Value(zk)});
  store::Session& s = *cx.session;
  if (store::WorkArea* wa = s.area("HIB_DEK")) {
    s.set_filter(*wa, nullptr, "");
    s.select("HIB_DEK");
  }
}

std::string pyt_uw(Context& cx, const std::string& propo) {
  const std::string caption = "Podaj podstawę korekty";
  // Cleared first, so that a cancelled or unavailable window cannot hand back the text of the
  // previous call.
  set_var(cx, "glob_uw", Value(""));
  show_class(cx, "pyt_uw", {Value(caption), Value(propo)});
  return var_text(cx, "glob_uw");
}

}  // namespace qel::trade
