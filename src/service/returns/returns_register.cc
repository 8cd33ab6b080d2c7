/*
 * Works on the returns register through the session's ZWRS work area: it finds lines whose
 * returned quantity differs from the registered one, copies those of a period into the cursor ZWS
 * for printing, and deletes the current line. Printing and PDF output both go through document(),
 * which fills ZWS anew from the public dates from and to. Callers run open() first, since it sets
 * the order, the end date and the starting record.
 */
#include "service/returns/returns_register.h"

#include <cmath>

#include "platform/core/context.h"
#include "platform/report/pdf_output.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/issue/issue_print.h"
#include "service/tables/work_cursor.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;

// Reads the current ZWRS record, so it is meant for use inside a scan. The tolerance keeps
// floating-point noise from marking a fully returned line as outstanding.
bool outstanding(store::Session& s) {
  return std::fabs(num(s, "ZWRS", "ilosc") - num(s, "ZWRS", "zwrocono")) > 1e-9;
}

const store::Structure kZws{{"MAGAZYN", 'N', 3},   {"POZYCJA", 'N', 6},   {"ZLECENIE", 'N', 6},
                            {"INDEKS", 'N', 8},    {"NAZWA", 'C', 50},    {"KOD_PROD", 'C', 20},
                            {"ILOSC", 'N', 12, 2}, {"CENAZ", 'N', 12, 2}, {"USER_REJ", 'C', 4},
                            {"TIME_REJ", 'T', 8}};

}  // namespace

ReturnsRegister::ReturnsRegister(Context& cx) : cx_(cx) {}

bool ReturnsRegister::open() {
  store::Session& s = *cx_.session;
  // Set before the table check, so the end date is filled even when open() returns false.
  to = cx_.clock().today();
  if (!trade::is_open(s, "ZWRS")) return false;
  store::WorkArea* wa = s.area("ZWRS");
  s.set_order(*wa, 1);
  outstanding_ = false;
  size_t n = 0;
  s.scan(*wa, [&] {
    ++n;
    if (outstanding(s)) outstanding_ = true;
    return true;
  });
  s.go_top("ZWRS");
  // Starts near the end of the order with ten records still below the current one: of 25 lines,
  // the 15th becomes current.
  if (n > 10) {
    s.go_bottom("ZWRS");
    s.skip(-10, "ZWRS");
  }
  return true;
}

int ReturnsRegister::fill_print() {
  store::Session& s = *cx_.session;
  if (!work_cursor(s, "ZWS", kZws, kZwsArea) || !trade::is_open(s, "ZWRS")) return 0;
  int n = 0;
  store::WorkArea* wa = s.area("ZWRS");
  // The scan moves the record pointer, so the position is kept here and restored at the end;
  // otherwise a print would change which line delete_current() acts on.
  const uint32_t back = s.recno("ZWRS");
  s.scan(*wa, [&] {
    if (!outstanding(s)) return true;
    const Value t = trade::val(s, "ZWRS", "time_rej");
    const Date d = t.is_datetime() ? t.datetime().date() : Date();
    // Both ends are inclusive, and only the date part is compared, so a line registered late on
    // the end day still counts.
    if (to.empty() || (!from.empty() && d < from) || d > to) return true;
    trade::Fields f = {{"magazyn", trade::val(s, "ZWRS", "magazyn")},
                       {"pozycja", trade::val(s, "ZWRS", "pozycja")},
                       {"zlecenie", trade::val(s, "ZWRS", "zlecenie")},
                       {"indeks", trade::val(s, "ZWRS", "indeks")},
                       {"ilosc", Value(num(s, "ZWRS", "ilosc") - num(s, "ZWRS", "zwrocono"), 2)},
                       {"cenaz", Value(num(s, "ZWRS", "cenaz"), 2)},
                       {"user_rej", trade::val(s, "ZWRS", "user_rej")},
                       {"time_rej", t}};
    // A line whose index is not found in CN is still listed, only with its name and product code
    // left blank.
    if (trade::seek_index(s, "CN", num(s, "ZWRS", "indeks"))) {
      f.push_back({"nazwa", trade::val(s, "CN", "nazwa")});
      f.push_back({"kod_prod", trade::val(s, "CN", "kod_prod")});
    }
    s.append_blank("ZWS");
    s.replace("ZWS", f);
    ++n;
    return true;
  });
  if (back) s.go(back, "ZWRS");
  return n;
}

// The count from fill_print() is not used, so the layout is asked for even when no line qualifies.
std::optional<report::Document> ReturnsRegister::document() {
  fill_print();
  return service_document(cx_, "zwr_drk", "ZWS");
}

bool ReturnsRegister::print() {
  return trade::print_on_chosen(cx_, [&] { return document(); });
}

bool ReturnsRegister::pdf(const std::filesystem::path& file) {
  auto doc = document();
  return doc && report::write_pdf(*doc, file, cx_.errors());
}

// All three letters must occur in has_status, in any order, before the user is asked anything. The
// question names the line by warehouse, order, index and quantity.
bool ReturnsRegister::delete_current() {
  store::Session& s = *cx_.session;
  const std::string st = trade::var_text(cx_, "has_status");
  for (char r : {'A', 'D', 'O'})
    if (st.find(r) == std::string::npos) return false;
  if (!trade::is_open(s, "ZWRS") || s.eof("ZWRS") || !cx_.dialogs) return false;
  const std::string title = "Mag: " + text::str(num(s, "ZWRS", "magazyn"), 2) + "  Zlec." +
                            trade::int_text(num(s, "ZWRS", "zlecenie")) +
                            "  Indeks: " + text::str(num(s, "ZWRS", "indeks"), 8) +
                            "  Ilość: " + text::alltrim(text::str(num(s, "ZWRS", "ilosc"), 12, 3));
  if (!cx_.dialogs->ask_yes_no("Czy rzeczywiście usunąć ten rekord z rejestru?", title))
    return false;
  // Locked only after the answer, so the record is not held while the question is open.
  trade::RecordLock lock(s, "ZWRS");
  return lock.held() && s.delete_record("ZWRS");
}

}  // namespace qel::service
