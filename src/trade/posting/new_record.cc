#include "trade/posting/new_record.h"

#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/posting/numbering.h"

namespace qel::trade {

namespace {

// Appends and fills under a lock the caller holds; the append's own record
// lock goes with the file lock.
bool append_filled(store::Session& s, std::string_view alias, const Fields& fields) {
  return s.append_blank(alias) && s.replace(alias, fields);
}

Fields with_index(double ind, const Fields& fields) {
  Fields all = {{"indeks", Value(ind, 0)}};
  all.insert(all.end(), fields.begin(), fields.end());
  return all;
}

}  // namespace

Keyed find_or_append(store::Session& s, std::string_view alias, int order, const Value& key,
                     const Fields& fields) {
  AreaGuard guard(s);
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return Keyed::Failed;
  // The alias keeps its order (a grid may show it); the record stays where it is.
  shell::lib::OrderGuard by_key(s, *wa, order);
  if (!by_key.ok()) return Keyed::Failed;
  if (s.seek(*wa, key)) return Keyed::Found;
  FileLock lock(s, alias);
  if (!lock.held()) return Keyed::Failed;
  if (s.seek(*wa, key)) return Keyed::Found;  // made meanwhile by another station
  return append_filled(s, alias, fields) ? Keyed::Appended : Keyed::Failed;
}

double append_fresh(store::Session& s, std::string_view alias,
                    const std::function<double()>& free_key,
                    const std::function<Fields(double)>& fields) {
  AreaGuard guard(s);
  if (!is_open(s, alias)) return 0;
  FileLock lock(s, alias);
  if (!lock.held()) return 0;
  const double key = free_key();
  if (key <= 0) return 0;
  return append_filled(s, alias, fields(key)) ? key : 0;
}

double new_goods_card(Context& cx, const Fields& fields) {
  return append_fresh(
      *cx.session, "CN", [&] { return fn_new_ind(cx); },
      [&](double ind) { return with_index(ind, fields); });
}

Keyed goods_card_at(Context& cx, double ind, const Fields& fields) {
  if (ind <= 0) return Keyed::Failed;
  return find_or_append(*cx.session, "CN", 1, Value(text::str(ind, 8)), with_index(ind, fields));
}

}  // namespace qel::trade
