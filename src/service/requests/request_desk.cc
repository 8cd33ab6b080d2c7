/*
 * Keeps the request window's state: the form, the folder and the list ZAM_R filled from file
 * names. The folder is resolved once, on construction, and later counts, listings and texts read
 * it afresh. Code and state come from a file's name, the vehicle's description from the table PJ.
 * odswiez() and zmien_zakres() choose the state and then call rebuild().
 */
#include "service/requests/request_desk.h"

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/vars/context_vars.h"
#include "service/tables/work_cursor.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::txt;

const store::Structure kListFields = {{"ZLECENIE", 'N', 6},
                                      {"DATA", 'D', 8},
                                      {"NR_NADWOZ", 'C', 20},
                                      {"POJAZD", 'C', 30},
                                      {"PLIK", 'C', 12}};

std::string joined(store::Session& s, const char* alias) {
  std::string out;
  for (const char* f : {"marka", "model", "wersja"}) {
    const std::string t = text::alltrim(txt(s, alias, f));
    if (t.empty()) continue;
    if (!out.empty()) out += " ";
    out += t;
  }
  return out;
}

}  // namespace

// The vehicle is sought in SMAIN by its car-service code; if it is not found, the form's vehicle
// fields stay empty and the desk still opens.
RequestDesk::RequestDesk(Context& cx, double vud, double yop)
    : cx_(cx), folder_(request_folder(cx)) {
  form.vud = vud;
  form.yop = yop;
  form.imie = vars::var_trimmed(cx, "has_imie");
  form.nazwisko = vars::var_trimmed(cx, "has_nazwisko");
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (trade::is_open(s, "SMAIN") && trade::seek_in(s, "SMAIN", 7, Value(text::str(vud, 6)))) {
    form.marka = text::alltrim(txt(s, "SMAIN", "marka"));
    form.model = text::alltrim(txt(s, "SMAIN", "model"));
    form.wersja = text::alltrim(txt(s, "SMAIN", "wersja"));
    form.vin = text::alltrim(txt(s, "SMAIN", "nr_nadwoz"));
    form.silnik = text::alltrim(txt(s, "SMAIN", "nr_silnika"));
  }
  rebuild();
}

// The test for 0 is needed because count_requests() takes code 0 as every vehicle; without it a
// form lacking the code would show the whole folder's numbers as its own.
RequestCounters RequestDesk::count() const {
  return {count_requests(folder_, 0), count_requests(folder_, 1),
          form.yop != 0 ? count_requests(folder_, 0, form.yop) : 0,
          form.yop != 0 ? count_requests(folder_, 1, form.yop) : 0};
}

std::string RequestDesk::list_heading() const {
  std::string h = done_mode_ ? "ZREALIZOWANE" : "W TRAKCIE REALIZACJI";
  if (listed_ > 0) h += " - " + std::to_string(listed_);
  return h;
}

void RequestDesk::rebuild() {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  if (!work_cursor(s, kRequestList, kListFields, kRequestListArea)) return;
  store::WorkArea& wa = *s.area(kRequestList);
  // The two tags are made in the order that order_by() counts them: 1 is the code, 2 the date.
  s.index_on(wa, "zlec", "STR(zlecenie,6)", {}, true);
  s.index_on(wa, "data", "DTOC(data)", {}, true);
  // Requests still waiting, state 0, appear in neither mode.
  const std::vector<std::string> files = request_files(folder_, done_mode_ ? 2 : 1);
  for (const std::string& f : files) {
    // Dereferenced without a test because request_files() returns only names that
    // parse_request_name() accepted.
    const double code = parse_request_name(f)->code;
    std::string vin, vehicle;
    // A vehicle missing from PJ leaves the number and description blank, but its request is still
    // listed.
    if (trade::is_open(s, "PJ") && trade::seek_in(s, "PJ", 1, Value(text::str(code, 6)))) {
      vin = txt(s, "PJ", "nr_podw");
      vehicle = joined(s, "PJ");
    }
    if (!s.append_blank(kRequestList)) break;
    s.replace(kRequestList, {{"zlecenie", Value(code, 0)},
                             {"nr_nadwoz", Value(text::alltrim(vin))},
                             {"pojazd", Value(text::left(vehicle, 30))},
                             {"plik", Value(f)}});
  }
  listed_ += static_cast<int>(files.size());
  s.set_order(wa, order_);
  s.go_top(kRequestList);
}

void RequestDesk::odswiez() {
  // rebuild() adds to listed_, so the count is set to zero before it here and in zmien_zakres().
  listed_ = 0;
  done_mode_ = false;
  rebuild();
}

void RequestDesk::zmien_zakres() {
  listed_ = 0;
  done_mode_ = !done_mode_;
  rebuild();
}

bool RequestDesk::refresh_hinted() const {
  // Compares numbers, not names: with 5 listed and 6 now in work the hint appears.
  return count_requests(folder_, 1) != listed_;
}

void RequestDesk::order_by(int tag) {
  order_ = tag;
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(kRequestList)) s.set_order(*wa, tag);
}

std::string RequestDesk::current_text() const {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kRequestList) || s.eof(kRequestList)) return {};
  return request_text(folder_ / text::alltrim(txt(s, kRequestList, "plik")));
}

// The caller is expected to have asked can_send(). The list needs no rebuild, as a new file starts
// in state 0.
Sent RequestDesk::send() {
  return send_request(cx_, form);
}

}  // namespace qel::service
