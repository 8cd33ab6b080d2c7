/*
 * Builds the text keys that join a document's register entry, purchase head and lines, and finds
 * records by them. Each seek is followed by a comparison of the record's own fields, so a hit
 * counts only when number, date and time all agree.
 */
#include "deliveries/identity.h"

#include "platform/store/keep_place.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

std::string identity_key(double ne, Date dt, DateTime tm) {
  return text::str(ne, 6) + text::dtoc(dt) + text::ttoc(tm);
}

std::string head_key(int mg, double ne, Date dt, DateTime tm) {
  return text::str(mg, 2) + identity_key(ne, dt, tm);
}

// The end-of-file test comes first, so the fields are compared only when there is a current
// record.
bool has_identity(store::Session& s, const char* alias, double ne, Date dt, DateTime tm) {
  return !s.eof(alias) && trade::num(s, alias, "num_ewid") == ne &&
         trade::val(s, alias, "data").date() == dt &&
         trade::val(s, alias, "time_rej").datetime() == tm;
}

bool seek_entry(store::Session& s, double ne, Date dt, DateTime tm) {
  return trade::seek_in(s, "REJ", 2, Value(identity_key(ne, dt, tm))) &&
         has_identity(s, "REJ", ne, dt, tm);
}

bool seek_head(store::Session& s, int mg, double ne, Date dt, DateTime tm) {
  return trade::seek_in(s, "DOST", 4, Value(head_key(mg, ne, dt, tm))) &&
         has_identity(s, "DOST", ne, dt, tm) && trade::num(s, "DOST", "magazyn") == mg;
}

bool each_goods_line(store::Session& s, double ne, Date dt, DateTime tm, const GoodsLineFn& fn) {
  store::KeepPlace keep(s, "OBR");
  if (!trade::seek_in(s, "OBR", 4, Value(identity_key(ne, dt, tm)))) return false;
  // Lines of one identity stand together in key order, so the first that differs ends the walk.
  // The callback must leave OBR where it is, since the skip starts from the current record.
  for (; has_identity(s, "OBR", ne, dt, tm); s.skip(1, "OBR")) {
    const double ind = trade::num(s, "OBR", "indeks");
    // Such a line gets no callback, yet the function still returns true even if all the lines are
    // like this.
    if (ind == 0) continue;
    std::string nazwa, kod;
    if (trade::is_open(s, "CN")) {
      store::KeepPlace k(s, "CN");
      if (trade::seek_index(s, "CN", ind)) {
        nazwa = trade::txt(s, "CN", "nazwa");
        kod = trade::txt(s, "CN", "kod_prod");
      }
    }
    fn(ind, nazwa, kod);
  }
  return true;
}

}  // namespace qel::deliveries
