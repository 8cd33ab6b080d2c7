#include "service/order_transfer/order_lines_transfer.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/tables/work_cursor.h"
#include "trade/posting/numbering.h"
#include "trade/posting/reservation.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;
using trade::val;

const store::Structure kListFields = {{"ZNAK", 'C', 1},
                                      {"INDEKS", 'N', 8},
                                      {"KOD_PROD", 'C', 12},
                                      {"NAZWA", 'C', 50},
                                      {"JEDN_MIARY", 'C', 5},
                                      {"ILOSC", 'N', 12, 3},
                                      {"REZERWACJA", 'N', 12, 3},
                                      {"REALIZACJA", 'N', 12, 3},
                                      {"ZAMOW", 'N', 10},
                                      {"DATA", 'D', 8},
                                      {"VAT", 'N', 2},
                                      {"PRODUCENT", 'C', 20},
                                      {"UZUP", 'C', 10},
                                      {"REKORD", 'N', 10}};

double warehouse(Context& cx) {
  return trade::var_num(cx, "mag_akt", 1);
}

double order_number(Context& cx, store::Session& s) {
  if (!trade::is_open(s, "ZMA_O")) return 0;
  const std::string key = text::str(warehouse(cx), 2) + text::str(num(s, "ZMP_O", "num_ewid"), 6) +
                          text::dtoc(val(s, "ZMP_O", "data").date()) + txt(s, "ZMP_O", "godzina");
  return trade::seek_in(s, "ZMA_O", 4, Value(key)) ? num(s, "ZMA_O", "zamowienie") : 0;
}

bool listed(store::Session& s) {
  return trade::is_open(s, kZamList);
}

}  // namespace

int build_zam_list(Context& cx, const TransferTarget& t) {
  trade::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!work_cursor(s, kZamList, kListFields, kZamListArea)) return 0;
  if (!trade::is_open(s, "ZMP_O")) return 0;
  int rows = 0;
  const std::string key = text::str(t.kontrahent, 6) + " ";
  if (!trade::seek_in(s, "ZMP_O", 2, Value(key))) return 0;
  for (; !s.eof("ZMP_O"); s.skip(1, "ZMP_O")) {
    if (num(s, "ZMP_O", "kontrahent") != t.kontrahent || txt(s, "ZMP_O", "status") != " ") break;
    const double ilosc = num(s, "ZMP_O", "ilosc"), realizacja = num(s, "ZMP_O", "realizacja");
    if (ilosc <= realizacja) continue;
    const double ind = num(s, "ZMP_O", "indeks");
    const double zamow = order_number(cx, s);
    if (!trade::seek_index(s, "CN", ind)) continue;
    if (!s.append_blank(kZamList)) break;
    s.replace(kZamList, {{"indeks", Value(ind, 0)},
                         {"kod_prod", Value(text::left(txt(s, "CN", "kod_prod"), 12))},
                         {"nazwa", val(s, "CN", "nazwa")},
                         {"jedn_miary", val(s, "CN", "jedn_miary")},
                         {"ilosc", Value(ilosc, 3)},
                         {"rezerwacja", Value(num(s, "ZMP_O", "rezerwacja"), 3)},
                         {"realizacja", Value(realizacja, 3)},
                         {"zamow", Value(zamow, 0)},
                         {"data", val(s, "ZMP_O", "data")},
                         {"vat", val(s, "CN", "vat")},
                         {"producent", val(s, "CN", "producent")},
                         {"uzup", val(s, "CN", "uzup")},
                         {"rekord", Value(static_cast<double>(s.recno("ZMP_O")), 0)}});
    ++rows;
  }
  s.go_top(kZamList);
  return rows;
}

std::string zam_caption(Context& cx, double kontrahent) {
  trade::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  std::string names;
  if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(kontrahent, 6))))
    for (int i = 1; i <= 4; ++i) {
      const std::string n = text::alltrim(txt(s, "ODB", "nazwa_" + std::to_string(i)));
      if (n.empty()) continue;
      if (!names.empty()) names += " ";
      names += n;
    }
  return "Zamówienia ulokowane przez klienta [" + trade::int_text(kontrahent) + "]  -  " + names;
}

void toggle_zam_row(Context& cx) {
  store::Session& s = *cx.session;
  if (!listed(s) || s.eof(kZamList)) return;
  s.replace(kZamList, {{"znak", Value(txt(s, kZamList, "znak") == "X" ? "" : "X")}});
}

void mark_zam_rows(Context& cx, bool on) {
  store::Session& s = *cx.session;
  if (!listed(s)) return;
  const uint32_t at = s.recno(kZamList);
  s.scan(*s.area(kZamList), [&] {
    return s.replace(kZamList, {{"znak", Value(on ? "X" : "")}}), true;
  });
  s.go(at, kZamList);
}

bool any_zam_marked(Context& cx) {
  store::Session& s = *cx.session;
  if (!listed(s)) return false;
  bool any = false;
  const uint32_t at = s.recno(kZamList);
  s.scan(*s.area(kZamList), [&] { return !(any = txt(s, kZamList, "znak") == "X"); });
  s.go(at, kZamList);
  return any;
}

MovedLine move_zam_row(Context& cx, const TransferTarget& t) {
  trade::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  MovedLine m;
  const double ind = num(s, kZamList, "indeks");
  m.ilosc = std::max(0.0, trade::r3(num(s, kZamList, "ilosc") - num(s, kZamList, "realizacja")));
  m.rezerwacja = std::max(0.0, std::min(m.ilosc, num(s, kZamList, "rezerwacja")));
  double wskaznik = 0;
  std::string uwagi;
  bool closed = false;
  double rest = 0;
  if (s.go(static_cast<uint32_t>(num(s, kZamList, "rekord")), "ZMP_O")) {
    trade::RecordLock lock(s, "ZMP_O");
    s.refresh_record("ZMP_O");
    const double rz = trade::r3(num(s, "ZMP_O", "rezerwacja") - m.rezerwacja);
    const double rl = trade::r3(num(s, "ZMP_O", "realizacja") + m.ilosc);
    const double il = num(s, "ZMP_O", "ilosc");
    closed = il == 0 || il == rl;
    rest = closed ? std::max(0.0, rz) : 0;
    trade::Fields f = {{"rezerwacja", Value(rz - rest, 3)}, {"realizacja", Value(rl, 3)}};
    if (closed) f.push_back({"status", Value("R")});
    s.replace("ZMP_O", f);
    wskaznik = num(s, "ZMP_O", "wskaznik");
    uwagi = txt(s, "ZMP_O", "komentarz");
  }
  if (rest > 0) m.released = trade::give_back_available(cx, ind, rest, trade::kOrderLine).moved;
  const DateTime now = cx.clock().now();
  const std::string godz = trade::time_of_day(now);
  if (!s.append_blank("REZ")) return m;
  trade::Fields r = {{"pozycja", Value(t.pozycja, 0)},
                     {"zlecenie", Value(t.zlecenie, 0)},
                     {"indeks", Value(ind, 0)},
                     {"ilosc", Value(m.ilosc, 3)},
                     {"rezerwacja", Value(m.rezerwacja, 3)},
                     {"uwagi", Value(uwagi)},
                     {"kod_prod", val(s, kZamList, "kod_prod")},
                     {"nazwa", val(s, kZamList, "nazwa")},
                     {"vat", val(s, kZamList, "vat")},
                     {"producent", val(s, kZamList, "producent")},
                     {"uzup", val(s, kZamList, "uzup")},
                     {"firma", Value(trade::var_num(cx, "ser_firm"), 0)},
                     {"system", Value(trade::var_num(cx, "ser_sys"), 0)},
                     {"magazyn", Value(warehouse(cx), 0)},
                     {"data_rej", Value(now.date())},
                     {"godz_rej", Value(godz)},
                     {"data_upd", Value(now.date())},
                     {"godz_upd", Value(godz)}};
  if (wskaznik == 3)
    r.push_back({"zamowiono", Value(std::max(0.0, trade::r3(m.ilosc - m.rezerwacja)), 3)});
  s.replace("REZ", r);
  return m;
}

MoveOutcome move_marked(Context& cx, const TransferTarget& t) {
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no(
          "Czy rzeczywiście mam przenieść zaznaczone przez Ciebie pozycje do zlecenia?",
          "Jesteś pewien?"))
    return MoveOutcome::Declined;
  trade::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!listed(s)) return MoveOutcome::Moved;
  for (bool more = s.go_top(kZamList); more && !s.eof(kZamList); more = s.skip(1, kZamList)) {
    if (txt(s, kZamList, "znak") != "X") continue;
    const uint32_t at = s.recno(kZamList);
    move_zam_row(cx, t);
    s.go(at, kZamList);
  }
  s.close(s.area_of(kZamList));
  s.flush();
  return MoveOutcome::Moved;
}

}  // namespace qel::service
