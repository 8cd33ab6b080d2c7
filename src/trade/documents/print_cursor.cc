/*
 * Copies a document's lines into a cursor of their own, in the order a digit of std_param picks,
 * for a layout to walk. The key functions only return an index expression; fill_print_cursor
 * builds the index from it. The VAT rows go another way, through variables set before fill_stopka,
 * which gets only the context.
 */
#include "trade/documents/print_cursor.h"

#include <algorithm>

#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::trade {

const char* print_line_key(Context& cx, const char* otherwise) {
  const std::string p = var_text(cx, "std_param");
  // A std_param shorter than three characters counts as a blank and takes the default.
  switch (p.size() >= 3 ? p[2] : ' ') {
    case '1':
      return "kod_prod";
    case '2':
      return "lokal + kod_prod";
    case '3':
      return "nazwa";
    case '4':
      return "STR(indeks,8)";
    default:
      return otherwise;
  }
}

const char* stock_line_key(Context& cx, int pos) {
  const std::string p = var_text(cx, "std_param");
  // pos counts from 1, so 3 reads p[2]; one outside the text gives the index order.
  switch (pos >= 1 && p.size() >= static_cast<size_t>(pos) ? p[static_cast<size_t>(pos) - 1]
                                                           : ' ') {
    case '1':
      return "kod_prod";
    case '2':
      return "UPPER(lokal) + kod_prod";
    case '3':
      return "nazwa";
    default:
      return "STR(indeks, 8)";
  }
}

void close_print_cursor(Context& cx) {
  if (const int a = cx.session->area_of(kPrintCursor)) cx.session->close(a);
}

bool fill_print_cursor(Context& cx, const std::string& from, const store::Structure& fields,
                       const std::function<bool()>& keep, const char* key) {
  store::Session& s = *cx.session;
  AreaGuard guard(cx);
  close_print_cursor(cx);
  s.select(0);
  if (!s.create_cursor(kPrintCursor, fields)) return false;
  // Without the source area the cursor stays empty and the result is still true.
  if (store::WorkArea* src = s.area(from))
    s.scan(*src, [&] {
      if (keep && !keep()) return true;
      Fields row;
      // A field that the source lacks keeps the blank value of the appended row.
      for (const store::FieldDef& f : fields)
        if (auto v = s.field(from, f.name)) row.emplace_back(f.name, *v);
      if (s.append_blank(kPrintCursor)) s.replace(kPrintCursor, row);
      return true;
    });
  if (key) s.index_on(*s.area(kPrintCursor), "dok_dr", key);
  s.go_top(kPrintCursor);
  return true;
}

void set_vat_footer(Context& cx, const std::vector<shell::lib::VatLine>& lines, char mode) {
  // At least one row is declared even without lines; vat_tr_lp then holds 0.
  cx.vars->declare_array("vat_tr", std::max<size_t>(lines.size(), 1), 3);
  vars::Array* a = cx.vars->array("vat_tr");
  for (size_t i = 0; i < lines.size(); ++i) {
    a->set(i + 1, 1, Value(lines[i].rate, 0));
    a->set(i + 1, 2, Value(lines[i].net, 2));
    a->set(i + 1, 3, Value(lines[i].vat, 2));
  }
  set_var(cx, "vat_tr_lp", Value(static_cast<int>(lines.size())));
  set_var(cx, "vat_tr_typ", Value(std::string(1, mode)));
  shell::lib::fill_stopka(cx);
}

}  // namespace qel::trade
