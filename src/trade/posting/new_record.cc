/*
 * Appends goods cards to CN with the index put in front of the caller's fields, leaving the
 * locking and the search for a taken index to the shared keyed-append helpers.
 */
#include "trade/posting/new_record.h"

#include "platform/text/format.h"
#include "trade/posting/numbering.h"

namespace qel::trade {

namespace {

Fields with_index(double ind, const Fields& fields) {
  Fields all = {{"indeks", Value(ind, 0)}};
  all.insert(all.end(), fields.begin(), fields.end());
  return all;
}

}  // namespace

double new_goods_card(Context& cx, const Fields& fields) {
  return append_fresh(
      *cx.session, "CN", [&] { return fn_new_ind(cx); },
      [&](double ind) { return with_index(ind, fields); });
}

Keyed goods_card_at(Context& cx, double ind, const Fields& fields) {
  // An index of 0 or less is refused before CN is touched.
  if (ind <= 0) return Keyed::Failed;
  return find_or_append(*cx.session, "CN", 1, Value(index_key(ind)), with_index(ind, fields));
}

}  // namespace qel::trade
