#include "stock/import/row_card.h"

#include "trade/posting/new_record.h"

namespace qel::stock {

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
