/*
 * Writes main orders to ZLT and work orders to ZLW, looks records up by key, and turns date box
 * text into dates and back. Both saves take the same path: refuse an incomplete form, take the
 * file lock, get a record from append_next (or, for a correction, by its record number), replace
 * its fields and flush. A work order save first looks its main order up, so the date half of the
 * link comes from the stored record and not from the form. Results come back as structs whose
 * defaults mean "not found" or "not written".
 */
#include "production/pickers/work_order_records.h"

#include "data/tables/append.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;
using trade::txt;

// A field that holds no date gives the empty Date, so callers can copy the result without testing
// its type.
Date date_of(store::Session& s, const char* alias, const char* field) {
  const Value v = trade::val(s, alias, field);
  return v.is_date() ? v.date() : Date();
}

// Copies whatever ZLT record is current and sets `found` without a test, so call it only after a
// seek that succeeded.
MainOrderRef current_main_order(store::Session& s) {
  MainOrderRef r;
  r.found = true;
  r.num_ewid = num(s, "ZLT", "num_ewid");
  r.zlec_zemb = txt(s, "ZLT", "zlec_zemb");
  r.z_dnia = date_of(s, "ZLT", "z_dnia");
  r.data = date_of(s, "ZLT", "data");
  r.opis = txt(s, "ZLT", "opis");
  r.umowa = txt(s, "ZLT", "umowa");
  return r;
}

// In tag 1 (entry number first), the last record's num_ewid plus one, then a
// blank record appended and made current; 0 when the numbers are used up
// (`used_up` set) or the append failed.
double append_next(Context& cx, const char* alias, bool& used_up) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(alias);
  s.set_order(*wa, 1);
  s.go_bottom(alias);
  // End of file after go_bottom means an empty table, and numbering starts at 1. A last number of
  // 41 gives 42; 999999 gives 1000000, which is refused before anything is appended.
  const double next = s.eof(alias) ? 1 : num(s, alias, "num_ewid") + 1;
  used_up = next > kLastEntryNumber;
  if (used_up) return 0;
  // app_bl gets no alias, so the table has to be the selected one before the call.
  s.select(alias);
  data::app_bl(cx);
  // The number is written at once, so the record has its entry number before the caller fills in
  // the rest.
  return s.replace(alias, {{"num_ewid", Value(next, 0)}}) ? next : 0;
}

}  // namespace

MainOrderSave save_main_order(Context& cx, const MainOrderForm& f) {
  store::Session& s = *cx.session;
  MainOrderSave out;
  if (!trade::is_open(s, "ZLT") || text::alltrim(f.zlec_zemb).empty()) return out;
  store::AreaGuard guard(s);
  trade::FileLock lock(s, "ZLT");
  if (!lock.held()) return out;
  const double ne = append_next(cx, "ZLT", out.used_up);
  if (ne == 0) return out;
  s.replace("ZLT", {{"zlec_zemb", Value(f.zlec_zemb)},
                    {"data", Value(f.data)},
                    {"z_dnia", Value(f.z_dnia)},
                    {"opis", Value(f.opis)},
                    {"umowa", Value(f.umowa)}});
  s.flush();
  // Set last: every earlier return leaves 0, and `used_up` alone tells exhausted numbers from the
  // other refusals.
  out.num_ewid = ne;
  return out;
}

WorkOrderSave save_work_order(Context& cx, const WorkOrderForm& f) {
  store::Session& s = *cx.session;
  WorkOrderSave out;
  // The date is required for a correction too, although only a new record stores it.
  out.no_date = f.data.empty();
  if (out.no_date || text::alltrim(f.zlec_qorv).empty() || !trade::is_open(s, "ZLW")) return out;
  store::AreaGuard guard(s);
  // When no main order has this number the default MainOrderRef comes back, and dat_zemb is
  // written as the empty date.
  const Date link = main_order_by_number(cx, f.num_zemb).data;
  trade::FileLock lock(s, "ZLW");
  if (!lock.held()) return out;
  if (f.rekord == 0) {
    out.num_ewid = append_next(cx, "ZLW", out.used_up);
    if (out.num_ewid == 0) return out;
  } else {
    if (!s.go(f.rekord, "ZLW")) return out;
    out.num_ewid = num(s, "ZLW", "num_ewid");
  }
  store::Fields fields = {{"zlec_qorv", Value(f.zlec_qorv)}};
  if (f.rekord == 0) fields.push_back({"data", Value(f.data)});
  for (auto& field : store::Fields{{"opis", Value(f.opis)},
                                   {"z_dnia", Value(f.z_dnia)},
                                   {"num_zemb", Value(f.num_zemb, 0)},
                                   {"dat_zemb", Value(link)},
                                   {"odbiorca", Value(f.odbiorca, 0)},
                                   {"kontr_kat", Value(f.kontr_kat)}})
    fields.push_back(field);
  // For a correction num_ewid is filled before this point, so success is told by `written` and not
  // by a number other than 0.
  out.written = s.replace("ZLW", fields);
  s.flush();
  return out;
}

MainOrderRef main_order_by_number(Context& cx, double num) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // The key is the number padded to six places followed by the date, so 42 is sought as four
  // blanks and "42", whatever the date.
  if (!trade::is_open(s, "ZLT") || !trade::seek_in(s, "ZLT", 1, Value(text::str(num, 6))))
    return {};
  return current_main_order(s);
}

MainOrderRef main_order_by_key(Context& cx, double num, Date data) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "ZLT") ||
      !trade::seek_in(s, "ZLT", 1, Value(text::str(num, 6) + text::dtoc(data))))
    return {};
  return current_main_order(s);
}

std::string customer_name(Context& cx, double code) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "ODB") || !trade::seek_in(s, "ODB", 1, Value(text::str(code, 6))))
    return {};
  // The blank is added even when nazwa_2 is empty, so "ABC" alone gives "ABC ". An empty result
  // means no such customer or no open table.
  return text::alltrim(txt(s, "ODB", "nazwa_1")) + " " + text::alltrim(txt(s, "ODB", "nazwa_2"));
}

void write_choice(Context& cx, double num_ewid, const std::string& number, Date data) {
  trade::set_var(cx, "glob_odb", Value(num_ewid, 0));
  trade::set_var(cx, "glob_nazwa_1", Value(number));
  trade::set_var(cx, "glob_data", Value(data));
  // Text results are emptied with "" and the numeric ones below with 0, so each variable keeps a
  // value of its own type.
  for (const char* n : {"glob_nazwa_2", "glob_nazwa_3", "glob_nazwa_4", "glob_nip", "glob_forma"})
    trade::set_var(cx, n, Value(""));
  for (const char* n : {"glob_plt", "glob_termin", "glob_rabat"}) trade::set_var(cx, n, Value(0));
}

}  // namespace qel::production

namespace qel::production {

std::string date_box_text(Date d) {
  return d.empty() ? std::string() : text::dtoc(d);
}

Date date_box_value(const std::string& t) {
  return text::ctod(text::alltrim(t)).value_or(Date());
}

}  // namespace qel::production
