// Registration of an order to a work order (ZL.): a number and a register
// entry, and each line's quantity added to what the work order's item list
// has ordered; no stock moves.
#include "data/library/text_functions.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "stock/registration/stock_registration.h"
#include "stock/window/desk.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::stock {

// The register entry is written in two steps: opened with its dates before the lines, completed
// after them, when their counts are known. `numbered` runs before the entry is tried, so a false
// return can still follow it.
bool StockRegistration::post_work_order(const std::function<void(const PostedNumber&)>& numbered) {
  store::Session& s = *cx_.session;
  store::WorkArea* dok = s.area("DOK");
  if (!dok) return false;
  const Date dt = d_.dt;
  const double number = trade::get_fnum(cx_, d_.mg, "ZL");
  // A negative number means none could be had; nobody has been told of one yet.
  if (number < 0) return false;
  const int yy = dt.empty() ? 0 : dt.year() % 100;
  // The counter's own series text is not used for these.
  const std::string series = "_" + data::strzero(d_.mg, 2);
  posted_ = PostedNumber{number, yy, series, "", 0, 0};
  if (numbered) numbered(posted_);
  const DateTime now = cx_.clock().now();
  const double ne = trade::open_entry(cx_, "REJ",
                                      {{"data", Value(dt)},
                                       {"data_rej", Value(now.date())},
                                       {"godzina", Value(trade::time_of_day(now))},
                                       {"time_rej", Value(d_.tm)}});
  if (ne == 0) return false;
  // The entry's record is kept so that the final replace goes back to this very one after the
  // lines are done.
  const uint32_t entry = s.recno("REJ");
  const double order = d_.ktr;
  const Date order_day = d_.datas;
  // `lines` counts the lines of DOK, `added` those that were new to the item list. With ZLP not
  // open both stay 0 and the entry is still completed.
  int lines = 0, added = 0;
  if (trade::is_open(s, "ZLP")) {
    store::AreaGuard guard(s);
    s.go_top("DOK");
    while (!s.eof("DOK")) {
      const double ind = trade::num(s, "DOK", "indeks");
      const double il = trade::num(s, "DOK", "ilosc");
      const std::string name = trade::txt(s, "DOK", "nazwa").substr(0, 50);
      // The work order's number in 6 places and the goods index in 8, as one key for order 4 of
      // ZLP.
      const std::string key = text::str(order, 6) + text::str(ind, 8);
      // Only a missing item is appended, with its quantity left blank for the addition below. Two
      // lines of the same new goods, of 2 and 3, thus make one item with il_zam 5, counted as 2
      // lines and 1 added.
      if (!trade::seek_in(s, "ZLP", 4, Value(key))) {
        s.append_blank("ZLP");
        s.replace("ZLP", {{"indeks", Value(ind, 0)},
                          {"nazwa", Value(name)},
                          {"num_qorv", Value(order, 0)},
                          {"dat_qorv", Value(order_day)}});
        ++added;
      }
      trade::RecordLock lock(s, "ZLP");
      if (lock.held()) {
        // Read again under the lock, so that the sum starts from what another station may have
        // added meanwhile.
        s.refresh_record("ZLP");
        s.replace("ZLP", {{"il_zam", Value(trade::num(s, "ZLP", "il_zam") + il, 3)}});
      }
      ++lines;
      s.skip(1, "DOK");
    }
    s.set_order(*s.area("ZLP"), 1);
  }
  s.go(entry, "REJ");
  // Number 42 of warehouse 3 in 2024 becomes "00042/24/_03".
  s.replace("REJ", {{"dokument",
                     Value(data::strzero(number, 5) + "/" + data::strzero(yy, 2) + "/" + series)},
                    {"rodzaj", Value("ZL")},
                    {"kontrahent", Value(order, 0)},
                    {"dokument_k", Value(d_.dok)},
                    {"z_dnia", Value(d_.datas)},
                    {"user", Value(trade::var_text(cx_, "has_user"))},
                    {"ilr_poz", Value(lines)},
                    {"ilr_new", Value(added)},
                    {"uwagi", Value(d_.uwagi)},
                    {"vin", Value(d_.vin)},
                    {"komis", Value(d_.kom)},
                    {"nr_rej", Value(d_.nrj)}});
  return true;
}

// The window's number fields are filled from the callback, while the registration is still
// running, and not from its result.
bool Desk::rej_zl() {
  pole_tm_ = cx_.clock().now();
  StockRegistration registration(cx_, registration_snapshot(pole_akt_));
  return registration.post_work_order([&](const PostedNumber& n) {
    set("pole_nr", Value(n.number, 0));
    set("pole_rr", Value(n.yy));
    set("pole_op", Value(n.series));
  });
}

}  // namespace qel::stock
