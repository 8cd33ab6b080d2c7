#include "data/open/register_open.h"

#include "data/console/com_line.h"
#include "data/console/has_og.h"
#include "data/legacy_import/cnv_bazy_pl.h"
#include "data/legacy_import/imp_qel.h"
#include "data/open/cen_zew.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "data/pricelist/check_kdp.h"
#include "data/warehouses/def_mags.h"
#include "data/warehouses/mag_name.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"

namespace qel::data {

namespace {

using Args = std::vector<Value>;

std::string text_arg(const Args& a, size_t i, std::string fallback = {}) {
  return i < a.size() && a[i].is_text() ? a[i].text() : fallback;
}
double number_arg(const Args& a, size_t i, double fallback = 0) {
  if (i >= a.size()) return fallback;
  return a[i].is_number() ? a[i].number() : a[i].is_text() ? text::val(a[i].text()) : fallback;
}
bool logical_arg(const Args& a, size_t i) {
  return i < a.size() && (a[i].is_logical() ? a[i].logical() : number_arg(a, i) != 0);
}
int whole(const Args& a, size_t i, int fallback = 0) {
  return static_cast<int>(number_arg(a, i, fallback));
}

Value check_kdp_proc(Context& cx, Args& a) {
  PriceRow r;
  r.tpp = text_arg(a, 0);
  r.kdp = text_arg(a, 1);
  r.naz = text_arg(a, 2);
  r.cs = number_arg(a, 3);
  r.vt = text_arg(a, 4);
  r.kmr = text_arg(a, 5);
  r.grp = text_arg(a, 6);
  r.rbt = number_arg(a, 7);
  r.minp = number_arg(a, 8);
  check_kdp(cx, r);
  return Value(true);
}

template <class Fn>
Procedure done(Fn fn) {
  return [fn](Context& cx, Args& a) {
    fn(cx, a);
    return Value(true);
  };
}

}  // namespace

void register_open(Registry& r) {
  r.add("open_all", [](Context& cx, Args&) { return Value(open_all(cx)); });
  r.add("open_ktr", [](Context& cx, Args&) { return Value(open_ktr(cx)); });
  r.add("open_mag", [](Context& cx, Args& a) {
    return Value(open_mag(cx, whole(a, 0, 1), logical_arg(a, 1)));
  });
  r.add("open_dok",
        [](Context& cx, Args& a) { return Value(open_dok(cx, whole(a, 0), text_arg(a, 1))); });
  r.add("open_kasa", [](Context& cx, Args&) { return Value(open_kasa(cx)); });
  r.add("open_cen_zew", done([](Context& cx, Args&) { open_cen_zew(cx); }));
  r.add("open_vud", [](Context& cx, Args& a) { return Value(open_vud(cx, text_arg(a, 0))); });
  r.add("open_jux", [](Context& cx, Args& a) { return Value(open_jux(cx, text_arg(a, 0))); });
  r.add("check_kdp", check_kdp_proc);
  r.add("def_mags", done([](Context& cx, Args&) { def_mags(cx); }));
  r.add("mag_name", done([](Context& cx, Args& a) { mag_name(cx, whole(a, 0, 1)); }));
  r.add("has_og", [](Context& cx, Args&) { return Value(has_og_dialog(cx)); });
  r.add("comm_line", done([](Context& cx, Args&) { comm_line(cx); }));
  r.add("com_line", done([](Context& cx, Args&) { comm_line(cx); }));
  r.add("imp_dat", done([](Context& cx, Args&) { imp_dat(cx); }));
  r.add("cnv_bazy_pl", done([](Context& cx, Args& a) {
          cnv_bazy_pl(cx, text_arg(a, 0, "L"), text_arg(a, 1, "W"));
        }));
}

}  // namespace qel::data
