#include "stock/registration/open_order_goods.h"

#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::stock {

OpenOrderGoods::OpenOrderGoods(store::Session& s, const std::string& alias, double contractor) {
  if (!trade::is_open(s, alias)) return;
  // Tag 2 is kontrahent (6) + status + indeks (8) + data: the open lines
  // of one contractor lie together.
  if (!trade::seek_in(s, alias, 2, Value(text::str(contractor, 6) + " "))) return;
  while (!s.eof(alias) && trade::num(s, alias, "kontrahent") == contractor &&
         trade::txt(s, alias, "status").find_first_not_of(' ') == std::string::npos) {
    goods_.insert(trade::num(s, alias, "indeks"));
    s.skip(1, alias);
  }
}

}  // namespace qel::stock
