// The demo's sale lines (demo_data.h) as a store table: SPRZEDAZ.DBF,
// written in reverse so that only its tag KONTR (kontr + indeks) gives the
// printed order, with the variables the demo layout names.
#pragma once
#include <filesystem>

#include "demo_data.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"

namespace qel::report::testing {

inline store::Structure sales_structure() {
  return {{"KONTR", 'C', 2, 0},   {"KONTR_OPIS", 'C', 30, 0}, {"INDEKS", 'C', 10, 0},
          {"NAZWA", 'C', 30, 0},  {"ILOSC", 'N', 6, 0},       {"CENA", 'N', 10, 2},
          {"WARTOSC", 'N', 12, 2}};
}

// Opens SPRZEDAZ (made in `dir` when missing) in the context's session, in
// the order of its tag, and declares m_firma and m_logo.
inline bool open_sales(Context& cx, const std::filesystem::path& dir,
                       const std::string& logo = {}) {
  cx.set_data_dir(dir);
  store::Session& s = cx.session ? *cx.session : store::attach_session(cx);
  if (!cx.vars) vars::attach_vars(cx);
  if (!std::filesystem::exists(dir / "sprzedaz.dbf")) {
    if (!s.create(dir / "sprzedaz.dbf", sales_structure(), "SPRZEDAZ")) return false;
    const std::vector<Row> rows = demo_rows();
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
      std::vector<std::pair<std::string, Value>> values(r->begin(), r->end());
      if (!s.append_blank() || !s.replace({}, values)) return false;
    }
    if (!s.index_on(*s.cur(), "KONTR", "kontr + indeks")) return false;
    s.close(s.current());
  }
  if (!s.use("sprzedaz") || !s.set_order(*s.cur(), "KONTR")) return false;
  cx.vars->declare("m_firma", Value("Firma Handlowa „Zażółć” Sp. z o.o."));
  cx.vars->declare("m_logo", Value(logo));
  return true;
}

}  // namespace qel::report::testing
