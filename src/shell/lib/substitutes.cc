#include "shell/lib/substitutes.h"

#include <vector>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"

namespace qel::shell::lib {
namespace {

constexpr int kIndexTag = 1;  // CENNIK: indeks (8)
constexpr int kCodeTag = 2;   // CENNIK: kod_prod in capitals
constexpr int kLinkTag = 1;   // ZAMIEN: kod_prod + kod_prod_z in capitals

struct Link {
  std::string code;  // kod_prod_z as held
  double supplier = 0;
  double price = 0;
};

// Register rows of `code` in tag order; `exact` compares the codes as
// written, otherwise in capitals.
std::vector<Link> links(store::Session& s, std::string_view code, bool exact) {
  std::vector<Link> out;
  store::WorkArea* zam = open_area(s, "ZAMIEN");
  if (!zam) return out;
  OrderGuard order(s, *zam, kLinkTag);
  const std::string want = text::rtrim(code), want_up = text::upper(want);
  if (!order.ok() || !s.seek(*zam, Value(field_key(*zam, "kod_prod", code, true)))) return out;
  for (; !s.eof("ZAMIEN"); s.skip(1, "ZAMIEN")) {
    const std::string kod = text::rtrim(field_text(s, "ZAMIEN", "kod_prod"));
    if (text::upper(kod) != want_up) break;
    if (exact && kod != want) continue;
    out.push_back({field_text(s, "ZAMIEN", "kod_prod_z"), field_number(s, "ZAMIEN", "dostawca"),
                   field_number(s, "ZAMIEN", "cenaz")});
  }
  return out;
}

// The goods record of a producer code in CNZ; false when there is none.
bool goods_by_code(store::Session& s, const std::string& alias, std::string_view code) {
  store::WorkArea* cn = open_area(s, alias);
  return cn && seek_in(s, *cn, Value(field_key(*cn, "kod_prod", code, true)), kCodeTag);
}

bool listed(store::Session& s, const char* alias, std::string_view code, bool upper) {
  store::WorkArea* wa = open_area(s, alias);
  return wa && seek_in(s, *wa, Value(field_key(*wa, "kod_prod", code, upper)));
}

double counter(Context& cx, const char* name) {
  return cx.vars->get(name).number();
}
void set_counter(Context& cx, const char* name, double v) {
  cx.vars->set(name, Value(v, 0));
}

void append_tmp(Context& cx, const Link& l) {
  store::Session& s = *cx.session;
  std::vector<std::pair<std::string, Value>> row = {{"nazwa", Value("---")},
                                                    {"dostawca", Value(l.supplier)},
                                                    {"indeks", Value(0)},
                                                    {"rekord", Value(0)}};
  if (goods_by_code(s, "CNZ", l.code)) {
    row = {{"nazwa", Value(field_text(s, "CNZ", "nazwa"))},
           {"dostawca", Value(field_number(s, "CNZ", "dostawca"))},
           {"indeks", Value(field_number(s, "CNZ", "indeks"))},
           {"rekord", Value(static_cast<double>(s.recno("CNZ")))}};
  }
  row.push_back({"kod_prod", Value(l.code)});
  row.push_back({"cenaz", Value(l.price)});
  row.push_back({"lev", Value(counter(cx, "glob_level"))});
  if (s.append_blank("ZMN_TMP")) s.replace("ZMN_TMP", row);
}

}  // namespace

void get_in_z(Context& cx, std::string_view code) {
  set_counter(cx, "glob_level", counter(cx, "glob_level") + 1);
  if (counter(cx, "glob_level") <= kPickerDepth && cx.session) {
    store::Session& s = *cx.session;
    for (const Link& l : links(s, code, true)) {
      if (listed(s, "ZMN_TMP", l.code, false)) continue;
      append_tmp(cx, l);
      get_in_z(cx, l.code);
    }
  }
  set_counter(cx, "glob_level", counter(cx, "glob_level") - 1);
}

bool dod_zam(Context& cx, std::string_view code) {
  set_counter(cx, "glob_lp", counter(cx, "glob_lp") + 1);
  if (counter(cx, "glob_lp") > kClosureDepth || !cx.session) {
    set_counter(cx, "glob_lp", counter(cx, "glob_lp") - 1);
    return false;
  }
  store::Session& s = *cx.session;
  {
    RecordGuard keep(s, "CNZ");
    if (open_area(s, "ZMN") && !listed(s, "ZMN", code, true)) {
      const bool found = goods_by_code(s, "CNZ", code);
      if (s.append_blank("ZMN"))
        s.replace("ZMN", {{"kod_prod", Value(std::string(code))},
                          {"indeks", Value(found ? field_number(s, "CNZ", "indeks") : 0.0)},
                          {"nazwa", Value(found ? field_text(s, "CNZ", "nazwa") : "")}});
      for (const Link& l : links(s, code, false)) dod_zam(cx, l.code);
    }
  }
  set_counter(cx, "glob_lp", counter(cx, "glob_lp") - 1);
  return true;
}

std::string pok_zn(Context& cx, double index, std::string_view code) {
  if (!cx.session) return {};
  store::Session& s = *cx.session;
  AreaGuard area(s);
  store::WorkArea* cn = open_area(s, "CN");
  if (!cn) return {};
  RecordGuard keep(s, "CN");
  if (index != 0 && seek_in(s, *cn, Value(text::str(index, 8)), kIndexTag))
    return field_text(s, "CN", "nazwa");
  if (goods_by_code(s, "CN", code)) return field_text(s, "CN", "nazwa");
  return {};
}

}  // namespace qel::shell::lib
