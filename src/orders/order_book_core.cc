#include "orders/order_book_core.h"

#include "orders/order_headers.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/not_built.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;
using trade::var_num;

void OrderBookCore::switch_warehouse(int mg) {
  if (open_warehouse(cx_, mg)) clear_ = true;
}

void OrderBookCore::blank_header(OrderHeaderPanel& h) {
  h.data = cx_.clock().today();
  h.magazyn = var_num(cx_, "mag_akt", 1);
  ne_ = mg_ = 0;
  dt_ = Date();
  godz_.clear();
}

void OrderBookCore::read_header(OrderHeaderPanel& h, const char* value_field) {
  store::Session& s = *cx_.session;
  const char* head = t_.head;
  h.data = val(s, head, "data").date();
  h.magazyn = num(s, head, "magazyn");
  h.numer = header_number(s, head);
  h.priorytet = txt(s, head, "priorytet");
  h.wartosc = num(s, head, value_field);
  h.zam_ktr = text::rtrim(txt(s, head, "zam_ktr"));
  h.info = txt(s, head, "info");
  h.termin = val(s, head, "termin").date();
  ne_ = num(s, head, "num_ewid");
  mg_ = h.magazyn;
  dt_ = h.data;
  godz_ = txt(s, head, "godzina");
  header_user_texts(cx_, header_logins(s, head), h.rejestr, h.koryg);
}

void OrderBookCore::follow_warehouse() {
  const int mg = static_cast<int>(mg_);
  if (mg == 0 || mg == var_num(cx_, "mag_akt", 1) || !warehouse_usable(cx_, mg)) return;
  switch_warehouse(mg);
  clear_ = false;
  if (rec_) cx_.session->go(rec_, t_.head);
}

void OrderBookCore::write_header(const Fields& f) {
  store::Session& s = *cx_.session;
  if (!rec_) return;
  trade::AreaGuard guard(cx_);
  const uint32_t here = s.recno(t_.head);
  if (s.go(rec_, t_.head)) s.replace(t_.head, f);
  if (here) s.go(here, t_.head);
}

bool OrderBookCore::read_goods(GoodsPanel& g, double ind, double vat_unknown) {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  g.can_add = g.red = g.hist_green = false;
  g.indeks = ind;
  if (!trade::is_open(s, "CN") || !trade::seek_index(s, "CN", ind)) {
    g.nazwa = g.kod_prod = g.jm = "";
    g.vat = vat_unknown;
    g.stan = g.stan_dp = g.cena_baz = g.smin = g.smax = 0;
    return false;
  }
  g.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  g.kod_prod = text::rtrim(txt(s, "CN", "kod_prod"));
  g.jm = text::rtrim(txt(s, "CN", "jedn_miary"));
  g.vat = num(s, "CN", "vat");
  return true;
}

void OrderBookCore::pick_goods_into(GoodsPanel& g) {
  trade::set_var(cx_, "glob_indeks", Value(g.indeks, 0));
  shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value(t_.kind)});
  set_index(var_num(cx_, "glob_indeks"), 0);
  if (g.indeks != 0) g.can_remove = false;
  g.ilosc = 0;
}

std::optional<CopyRow> OrderBookCore::take_copy_row(GoodsPanel& g, uint32_t recno) {
  std::optional<CopyRow> r = copy_row_at(cx_, t_.copy, recno);
  if (!r) return r;
  set_index(r->indeks, 1);
  cx_.session->go(recno, t_.copy);
  g.ilosc = r->ilosc;
  g.cena = r->cenar;
  g.komentarz = r->komentarz;
  g.can_add = false;
  g.can_remove = r->indeks != 0;
  return r;
}

uint32_t OrderBookCore::append_line(const Fields& stored, Fields copy_row) {
  store::Session& s = *cx_.session;
  trade::AreaGuard guard(cx_);
  if (!s.append_blank(t_.lines) || !s.replace(t_.lines, stored)) return 0;
  const uint32_t rec = s.recno(t_.lines);
  if (trade::is_open(s, t_.copy) && s.append_blank(t_.copy)) {
    copy_row.emplace_back("rekord", Value(static_cast<double>(rec), 0));
    s.replace(t_.copy, copy_row);
  }
  return rec;
}

}  // namespace qel::orders
