/*
 * Guards a sum in one MG record by begin_change, and the finding or making of a CN card by a file
 * lock held until card_for_row returns.
 */
#include "stock/import/row_card.h"

#include "trade/posting/new_record.h"

namespace qel::stock {

void move_available(store::Session& s, double delta) {
  store::WorkArea* wa = s.area(s.area_of("MG"));
  if (!wa || wa->eof || wa->table->recno() == 0) return;
  const int at = wa->table->field_index("stan_dp");
  ErrorSink::Hold hold(s.errors());
  if (at < 0 || !s.begin_change(*wa)) return;
  const double was = wa->table->get(at).number();
  const bool ok = wa->table->replace({{at, Value(trade::r3(was + delta), 3)}});
  // The change is ended after a failed replace too, with ok telling which it was; returning early
  // would leave it begun.
  s.end_change(*wa, ok);
}

double card_for_row(Context& cx, const std::function<double()>& look_again, const trade::Fields& f,
                    bool& made) {
  made = false;
  trade::FileLock lock(*cx.session, "CN");
  if (!lock.held()) return 0;
  if (const double found = look_again(); found != 0) return found;
  const double ind = trade::new_goods_card(cx, f);
  made = ind != 0;
  return ind;
}

}  // namespace qel::stock
