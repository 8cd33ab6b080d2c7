#include "contractors/pickers/panel.h"

#include "contractors/pickers/document_lists.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kBoxes[] = {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "nazwa",
                                  "nip",     "regon",   "tel_2",   "e_mail",  "kraj",
                                  "kod_lit", "kod_bis", "info"};

std::string trimmed_number(double v) {
  return text::alltrim(text::str(v, 10));
}

std::string stamp(const Value& v) {
  if (v.is_datetime()) return v.datetime().empty() ? std::string() : text::ttoc(v.datetime());
  if (v.is_date()) return v.date().empty() ? std::string() : text::dtoc(v.date());
  return {};
}

bool blank_stamp(const Value& v) {
  return stamp(v).empty();
}

std::string category_names(store::Session& s) {
  std::string out;
  if (!s.area_of("KTRG")) return out;
  for (int n = 1; n <= 5; ++n) {
    const double kat = trade::num(s, "KNTK", "kat_" + std::to_string(n));
    if (kat == 0) continue;
    shell::lib::RecordGuard back(s, "KTRG");
    if (shell::lib::seek_in(s, *s.area("KTRG"), Value("C" + text::str(kat, 6)), 1))
      out += text::alltrim(trade::txt(s, "KTRG", "opis")) + "\r\n";
  }
  return out;
}

}  // namespace

Tri tri_of(const std::string& flag) {
  if (flag == "T") return Tri::Yes;
  if (flag == "N") return Tri::No;
  return Tri::Unknown;
}

std::string category_letters(double p1, double p2, double p3) {
  std::string out;
  for (double p : {p1, p2, p3}) {
    if (p == 0)
      out += '-';
    else if (p == 1 || p == 2 || p == 3)
      out += static_cast<char>('A' + static_cast<int>(p) - 1);
    else
      out += 'D';
  }
  return out;
}

std::string contact_lines(Context& cx, const char* kind, double code, bool with_categories,
                          const std::string& line_end) {
  store::Session& s = *cx.session;
  std::string out;
  store::WorkArea* wa = shell::lib::open_area(s, "KNTK");
  if (!wa) return out;
  shell::lib::RecordGuard back(s, "KNTK");
  shell::lib::OrderGuard order(s, *wa, 1);
  if (!order.ok()) return out;
  const std::string key = std::string(kind) + text::str(code, 6);
  if (!s.seek(*wa, Value(key))) return out;
  for (; !s.eof("KNTK") && trade::txt(s, "KNTK", "rodzaj") == kind &&
         trade::num(s, "KNTK", "kod") == code;
       s.skip(1, "KNTK")) {
    auto t = [&](const char* f) { return text::alltrim(trade::txt(s, "KNTK", f)); };
    if (with_categories && t("imie").empty() && t("nazwisko").empty()) continue;
    out += t("imie") + " " + t("nazwisko") + " " + t("telefon") + " " + t("komorka") + " " +
           t("e_mail") + line_end;
    if (with_categories) out += category_names(s);
    out += std::string(22, '-') + line_end;
  }
  return out;
}

Panel read_panel(Context& cx, Kind k) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  Panel p;
  p.current = s.area_of(a) && !s.eof(a);
  for (const char* f : kBoxes) p.boxes[f] = p.current ? trade::txt(s, a, f) : std::string();
  p.boxes["kod"] = p.boxes["strefa"] = p.boxes["suma_punkt"] = "0";
  if (!p.current) return p;
  p.kod = trade::num(s, a, "kod");
  p.boxes["kod"] = trimmed_number(p.kod);
  p.boxes["strefa"] = trimmed_number(trade::num(s, a, "strefa"));
  p.boxes["suma_punkt"] = trimmed_number(trade::num(s, a, "suma_punkt"));
  p.notes = text::rtrim(p.boxes["info"]);
  if (k == Kind::Customers)
    p.notes = "Kategoria obrotu: " +
              category_letters(trade::num(s, a, "prior_1"), trade::num(s, a, "prior_2"),
                               trade::num(s, a, "prior_3")) +
              "\r\n\r\n" + p.notes;
  p.zgoda = tri_of(trade::txt(s, a, "zgoda"));
  p.zgoda_2 = tri_of(trade::txt(s, a, "zgoda_2"));
  const std::string st = trade::txt(s, a, "status");
  p.status = st == "U" ? 'U' : st == "Z" ? 'Z' : 'K';
  if (p.status != 'K') p.status_label = std::string(1, p.status);
  const double vip = trade::num(s, a, "vip");
  p.vip = vip == 1;
  p.at = vip == -1;
  p.vip_label = p.vip ? "VIP" : p.at ? "!" : "";
  const std::string test_2 = trade::txt(s, a, "test_2");
  if (test_2 == "1")
    p.vip_label = "uwaga!";
  else if (!test_2.empty() && test_2 > "1")
    p.vip_label = "blokada";
  p.contacts = shell::lib::fun_zaleg(cx, trade::txt(s, a, "nip")) +
               contact_lines(cx, letter_of(k), p.kod, true, "\r\n");
  const Value time_rej = trade::val(s, a, "time_rej");
  const std::string user_rej = text::alltrim(trade::txt(s, a, "user_rej"));
  p.registered = "Kartotekę założono: (" + trade::txt(s, a, "system") + ")  " +
                 (blank_stamp(time_rej) ? stamp(trade::val(s, a, "data_rej")) : stamp(time_rej)) +
                 " (" + (user_rej.empty() ? trade::txt(s, a, "user") : user_rej) + ")  ";
  const Value time_upd = trade::val(s, a, "time_upd");
  if (!blank_stamp(time_upd))
    p.registered += "Korygowano: " + stamp(time_upd) + " (" + trade::txt(s, a, "user_upd") + ")";
  if (k == Kind::Customers)
    p.last_operation = "Ostatnia operacja: " + stamp(trade::val(s, a, "data_opr")) + " (" +
                       trade::txt(s, a, "system_opr") + ")";
  if (k == Kind::Customers && s.area_of("DST")) {
    shell::lib::RecordGuard back(s, "DST");
    p.supplier_possible = !shell::lib::seek_in(s, *s.area("DST"), Value(text::str(p.kod, 6)), 1);
  }
  return p;
}

Panel read_move(Context& cx, Kind k, bool lists) {
  // Every table of the move is read under one hold: each index checked once
  // for the move; only the session's own lists are written meanwhile.
  store::ReadHold hold(*cx.session);
  Panel p = read_panel(cx, k);
  if (lists && p.current) build_document_lists(cx, k, p.kod);
  return p;
}

}  // namespace qel::contractors
