/*
 * Filters the customer orders by the ticked boxes and copies those that pass into a result table
 * for the list to show. OrderFilter::set keeps the boxes consistent as they are clicked, and
 * apply_filter later walks the headers and puts each through passes. Only some boxes are tested
 * there; wszyscy, wszystkie_zam and wszystkie stand for the absence of a condition. Header and
 * line tables are shared with the rest of the program, so the header's position is put back after
 * each detour.
 */
#include "orders/order_filter.h"

#include <initializer_list>

#include "orders/order_tables.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "trade/posting/order_identity.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;

namespace {

// The scan stops once this many orders are copied; later ones are not looked at, and the user is
// not told here.
constexpr size_t kMaxCopied = 1001;
constexpr const char* kHead = "ZMA_O";
constexpr const char* kResult = "ZMA_T";
constexpr const char* kLines = "ZMP_O";

using B = FilterBox;

// Starting values for folding over the lines. An order without lines keeps them, so it counts as
// fully ready and realised but has no ready line.
struct States {
  bool ready_all = true, realised_all = true, ready_one = false;
};

// The order's lines in the current warehouse, every line counting.
States states_of(Context& cx, double ne, Date dt, const std::string& godz) {
  store::Session& s = *cx.session;
  States st;
  for (uint32_t rec : trade::order_line_records(cx, kLines, ne, dt, godz)) {
    s.go(rec, kLines);
    const double il = num(s, kLines, "ilosc");
    // Ready means reserved in exactly the ordered quantity. Lines of 5 with 5 reserved and 3 with
    // 1 reserved give ready_one but not ready_all.
    const bool ready = il == num(s, kLines, "rezerwacja");
    st.ready_all = st.ready_all && ready;
    st.realised_all = st.realised_all && il == num(s, kLines, "realizacja");
    st.ready_one = st.ready_one || ready;
  }
  return st;
}

bool passes(Context& cx, const OrderFilter& f, Date today) {
  store::Session& s = *cx.session;
  if (f.on(B::wybrany) && num(s, kHead, "kontrahent") != f.kontrahent) return false;
  if (f.on(B::moje) &&
      text::rtrim(txt(s, kHead, "user")) != text::rtrim(trade::var_text(cx, "has_user")))
    return false;
  if (f.dost != "???" && text::left(txt(s, kHead, "dost_spos"), 3) != f.dost) return false;
  const Date data = val(s, kHead, "data").date();
  const int age = today.jdn() - data.jdn();
  // Both limits are included: starsze 2 and mlodsze 10 keep orders 2 to 10 days old. An order
  // dated tomorrow has age -1 and fails a lower limit of 0.
  if (age < f.starsze || age > f.mlodsze) return false;
  // Reading an order's lines is the costly part, so it comes last and only when a box asks about
  // their state.
  const bool states = f.on(B::zreal) || f.on(B::niezreal) || f.on(B::gotowe) || f.on(B::pelne);
  if (!states) return true;
  const uint32_t at = s.recno(kHead);
  const States st = states_of(cx, num(s, kHead, "num_ewid"), data, txt(s, kHead, "godzina"));
  s.go(at, kHead);
  if (f.on(B::zreal) && !st.realised_all) return false;
  if (f.on(B::niezreal) && st.realised_all) return false;
  if (f.on(B::gotowe) && !st.ready_one) return false;
  if (f.on(B::pelne) && !st.ready_all) return false;
  return true;
}

}  // namespace

// Boxes are written directly, without calling set again, so each case must list all the boxes its
// click changes.
void OrderFilter::set(FilterBox b, bool ticked) {
  auto put = [this](std::initializer_list<B> boxes, bool v) {
    for (B x : boxes) box[static_cast<size_t>(x)] = v;
  };
  box[static_cast<size_t>(b)] = ticked;
  switch (b) {
    case B::wszyscy:
      put({B::wybrany}, !ticked);
      break;
    case B::wybrany:
      put({B::wszyscy}, !ticked);
      break;
    case B::wszystkie_zam:
      // Unticking falls back to realised orders only, so the group is not left without a choice.
      if (ticked) {
        put({B::zreal, B::niezreal, B::wszystkie, B::gotowe, B::pelne}, false);
      } else {
        put({B::zreal}, true);
        put({B::niezreal}, false);
      }
      break;
    case B::zreal:
      if (ticked) {
        put({B::wszystkie_zam, B::niezreal, B::wszystkie, B::gotowe, B::pelne}, false);
      } else {
        put({B::wszystkie_zam}, false);
        put({B::niezreal, B::wszystkie}, true);
      }
      break;
    case B::niezreal:
      if (ticked) {
        put({B::wszystkie_zam, B::zreal}, false);
        put({B::wszystkie}, true);
      } else {
        // Giving up the unrealised group returns to all orders, and its sub-choices go with it.
        put({B::wszystkie_zam}, true);
        put({B::zreal, B::wszystkie, B::gotowe, B::pelne}, false);
      }
      break;
    case B::wszystkie:
      if (ticked) {
        put({B::gotowe, B::pelne, B::wszystkie_zam, B::zreal}, false);
        put({B::niezreal}, true);
      } else {
        put({B::gotowe}, true);
      }
      break;
    case B::gotowe:
      if (ticked) {
        put({B::wszystkie_zam, B::zreal, B::wszystkie}, false);
        put({B::niezreal}, true);
      } else {
        put({B::wszystkie}, true);
      }
      break;
    case B::pelne:
      if (ticked) {
        put({B::wszystkie_zam, B::zreal, B::wszystkie}, false);
        // gotowe is ticked along with pelne, which also keeps out orders without lines: these pass
        // ready_all but not ready_one.
        put({B::niezreal, B::gotowe}, true);
      }
      break;
    case B::moje:
    case B::zadnych:
      break;
  }
}

const char* filter_box_caption(FilterBox b) {
  // The box's numeric value picks the text, so this table and the order of FilterBox have to
  // change together.
  static const char* kCaptions[kFilterBoxes] = {
      "wszyscy odbiorcy",     "wybrany odbiorca",      "wszystkie zamówienia",
      "tylko zrealizowane",   "tylko niezrealizowane", "wszystkie",
      "gotowe do realizacji", "tylko w pełni gotowe ", "tylko moje",
      "ŻADNYCH FILTRÓW!"};
  return kCaptions[static_cast<size_t>(b)];
}

void filter_cancelled(Context& cx) {
  trade::set_var(cx, "pok_all", Value(true));
}

FilterOutcome apply_filter(Context& cx, OrderFilter& f) {
  if (f.on(B::zadnych)) {
    filter_cancelled(cx);
    return FilterOutcome::All;
  }
  store::Session& s = *cx.session;
  if (!trade::is_open(s, kHead) || !trade::is_open(s, kResult)) return FilterOutcome::Nothing;
  trade::AreaGuard guard(cx);
  // Emptied before the scan, so the previous result is gone even when no order passes.
  s.zap(kResult);
  const uint32_t was = s.eof(kHead) ? 0 : s.recno(kHead);
  // The result table's own structure decides what is copied: a field added to it is looked up
  // under the same name in ZMA_O, except info, which stays blank.
  const store::Structure fields = s.area(s.area_of(kResult))->table->fields();
  const Date today = cx.clock().today();
  size_t copied = 0;
  for (bool more = s.go_top(kHead); more && !s.eof(kHead) && copied < kMaxCopied;
       more = s.skip(1, kHead)) {
    if (!passes(cx, f, today)) continue;
    trade::Fields row;
    for (const store::FieldDef& fd : fields)
      if (text::lower(fd.name) != "info") row.emplace_back(fd.name, val(s, kHead, fd.name));
    const uint32_t at = s.recno(kHead);
    s.append_blank(kResult);
    s.replace(kResult, row);
    // The loop steps on from the header's position, so it is set back to the order just copied.
    s.go(at, kHead);
    ++copied;
  }
  if (was) s.go(was, kHead);
  if (copied == 0) {
    tell(cx, "Nie ma żadnych zamówień spełniających podane kryterium - podaj lepsze...",
         "Nic z tego...", 4);
    // After an empty result the boxes return to all customers and all orders; moje stays as the
    // user had it, and the partner, delivery and age limits are not touched.
    f.box = {true, false, true, false, false, false, false, false, f.on(B::moje), false};
    return FilterOutcome::Nothing;
  }
  s.go_top(kResult);
  return FilterOutcome::Listed;
}

}  // namespace qel::orders
