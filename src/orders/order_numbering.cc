/*
 * Reads and stores the last document number of a kind in NPR, together with the printout settings
 * of the two order kinds. open_numbering fills a form from the counter row and the STD.MEM
 * variables; save_numbering checks the form, compares it with the counter as it stands at that
 * moment, writes the counter and then the settings. Both find the row through counter_row and
 * row_key, so they must keep agreeing on the key.
 */
#include "orders/order_numbering.h"

#include <cmath>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "sales/options/std_mem.h"
#include "shell/lib/keyed_append.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace {

// The largest number of six digits; next_order_number refuses anything above the same limit.
constexpr double kMaxNumber = 999999;

int counter_row(const NumberingForm& f) {
  return f.kind == "WZ" ? f.mag : 0;
}
int counter_row(int mag, std::string_view kind) {
  return kind == "WZ" ? mag : 0;
}
// The key is text padded to two places, so warehouse 3 is sought as " 3" and the common row as "
// 0".
Value row_key(int row) {
  return Value(text::str(row, 2));
}
bool order_kind(std::string_view kind) {
  return kind == "ZO" || kind == "ZD";
}
// "_o" or "_d": the suffix of the kind's STD.MEM settings.
std::string suffix(std::string_view kind) {
  return kind == "ZO" ? "_o" : "_d";
}

// The counter as it stands in the file; 0 when its row is missing.
double stored_counter(Context& cx, int row, const std::string& kind) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (!trade::is_open(s, "NPR") || !trade::seek_in(s, "NPR", 1, row_key(row))) return 0;
  // The record is read afresh, since another station may have raised the counter since it was last
  // loaded.
  s.refresh_record("NPR");
  return trade::num(s, "NPR", "num_" + kind);
}

bool write_counter(Context& cx, int row, const std::string& kind, double number) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (!trade::is_open(s, "NPR")) return false;
  if (shell::lib::find_or_append(s, "NPR", 1, row_key(row), {{"magazyn", Value(row)}}) ==
      shell::lib::Keyed::Failed)
    return false;
  // The row must exist before it can be locked, so the append comes first. The lock object lives
  // until flush has returned, which puts the new number in the file before the lock is given up.
  trade::RecordLock lock(s, "NPR");
  if (!lock.held()) return false;
  if (!s.replace("NPR", {{"num_" + kind, Value(number, 0)}})) return false;
  return s.flush();
}

}  // namespace

bool is_numbering_kind(std::string_view kind) {
  return order_kind(kind) || kind == "WZ";
}

std::string numbering_caption(std::string_view kind) {
  if (kind == "ZO") return "Ostatnie zam.od odbiorców";
  if (kind == "ZD") return "Ostatnie zam.do dostawców";
  if (kind == "WZ") return "Ostatnie wydanie WZ";
  return {};
}

std::string numbering_warehouse_caption(int mag) {
  return "Magazyn nr: " + text::str(mag, 2);
}

NumberingForm open_numbering(Context& cx, int mag, const std::string& kind) {
  NumberingForm f;
  f.mag = mag;
  f.kind = kind;
  // An unknown kind gets a form with number 0, and no table is touched.
  if (!is_numbering_kind(kind)) return f;
  f.number = stored_counter(cx, counter_row(mag, kind), kind);
  if (order_kind(kind)) {
    // STD.MEM is reread first so that the form shows the stored settings and not values changed in
    // memory.
    sales::reread_std(cx);
    const std::string sx = suffix(kind);
    f.uwagi = trade::var_text(cx, "std_zinf" + sx);
    // Just the exact value "N" sets the flag; a blank or unset variable leaves prices on the
    // printout.
    f.skip_prices = trade::var_text(cx, "std_cen" + sx) == "N";
    f.skip_codes = trade::var_text(cx, "std_ozn" + sx) == "N";
  }
  return f;
}

bool save_numbering(Context& cx, const NumberingForm& f) {
  if (!is_numbering_kind(f.kind)) {
    cx.dialogs->tell("Błędny typ dokumentu...", "Nic z tego...", 4);
    return false;
  }
  if (trade::var_text(cx, "has_status").find('D') == std::string::npos) {
    cx.dialogs->tell("Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
    return false;
  }
  // A typed fraction is rounded before the range check, with halves going up: 12.5 is saved as 13.
  const double n = std::round(f.number);
  if (n < 0 || n > kMaxNumber) {
    cx.dialogs->tell("Numer musi być w granicach od 0 do 999999...", "Nic z tego...", 4);
    return false;
  }
  const int row = counter_row(f);
  // The counter is read again here and not taken from the opened form, because numbers may have
  // been given while the window stood open.
  const double last = stored_counter(cx, row, f.kind);
  // With 120 as the last number, typing 100 asks first, since 101 to 120 would come round again;
  // typing 120 asks nothing. The default is the second button, No.
  if (n < last) {
    ui::MessageRequest r;
    r.text = "Ostatnio nadany numer to " + trade::int_text(last) + ". Po zapisaniu " +
             trade::int_text(n) + " numery od " + trade::int_text(n + 1) +
             " zostaną nadane ponownie. Zapisać mimo to?";
    r.title = "Uwaga!";
    r.icon = ui::Icon::Question;
    r.buttons = ui::Buttons::YesNo;
    r.default_button = 2;
    if (cx.dialogs->message(r) != ui::Answer::Yes) return false;
  }
  if (!write_counter(cx, row, f.kind, n)) {
    cx.dialogs->tell("Nie udało się zapisać licznika - spróbuj ponownie...", "Nic z tego...", 4);
    return false;
  }
  if (!order_kind(f.kind)) {
    sales::reread_std(cx);  // in-memory values never saved are dropped, as for every kind
    return true;
  }
  const std::string sx = suffix(f.kind);
  // The flags are written as "N" or "T", the form in which open_numbering reads them back.
  return sales::save_std(cx, [&] {
    trade::set_var(cx, "std_zinf" + sx, Value(f.uwagi));
    trade::set_var(cx, "std_cen" + sx, Value(f.skip_prices ? "N" : "T"));
    trade::set_var(cx, "std_ozn" + sx, Value(f.skip_codes ? "N" : "T"));
  });
}

}  // namespace qel::orders
