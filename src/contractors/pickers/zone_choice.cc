/*
 * Runs the get_stf dictionary with tmp_stf carrying the zone in and out, then restores the
 * variable.
 */
#include "contractors/pickers/zone_choice.h"

#include <optional>

#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"

namespace qel::contractors {

double choose_zone(Context& cx, double shown) {
  if (!cx.vars) return shown;
  // A copy, since the set below replaces the value; empty means there was no tmp_stf, so it is
  // released afterwards.
  std::optional<Value> outer;
  if (const Value* v = cx.vars->find("tmp_stf")) outer = *v;
  cx.vars->set("tmp_stf", Value(shown, 0));
  store::AreaGuard keep(cx);
  shell::lib::run_or_tell(cx, "get_stf", {Value(shown, 0)});
  // Looked up afresh after the dictionary; a missing or non-numeric value gives `shown`.
  const Value* got = cx.vars->find("tmp_stf");
  const double chosen = got && got->is_number() ? got->number() : shown;
  if (outer)
    cx.vars->set("tmp_stf", *outer);
  else
    cx.vars->release("tmp_stf");
  return chosen;
}

}  // namespace qel::contractors
