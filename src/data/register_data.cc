#include "data/register_data.h"

#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"
#include "data/console/com_line_window.h"
#include "data/console/has_og_window.h"
#include "data/errors/err_handle.h"
#include "data/errors/messages.h"
#include "data/errors/napraw.h"
#include "data/legacy_import/cnv_bazy_pl.h"
#include "data/legacy_import/imp_qel_window.h"
#include "data/library/cnv_nip.h"
#include "data/library/colours.h"
#include "data/library/text_functions.h"
#include "data/maintenance/check_sys.h"
#include "data/open/cen_zew.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "data/pricelist/check_kdp.h"
#include "data/rebuild/rebuild.h"
#include "data/tables/append.h"
#include "data/tables/environment.h"
#include "data/tables/open_table.h"
#include "data/warehouses/def_mags.h"
#include "data/warehouses/def_mags_window.h"
#include "data/warehouses/mag_name_window.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

// The caller's list: an array variable of at least `size` elements.
vars::Array& list(Context& cx, const std::string& name, size_t size, const Value& blank) {
  if (!cx.vars) vars::attach_vars(cx);
  vars::Array* a = cx.vars->array(name);
  if (!a || a->size() < size) {
    cx.vars->declare_array(name, size);
    a = cx.vars->array(name);
    a->fill(blank);
  }
  return *a;
}

Value def_baza_proc(Context& cx, const Args& a) {
  vars::Array& strct = list(cx, a.text(1, "strct"), kStructureSlots, Value(" "));
  std::vector<std::string> items;
  for (size_t i = 1; i <= kStructureSlots; ++i) {
    const Value* v = strct.item(i);
    items.push_back(v && v->is_text() ? v->text() : " ");
  }
  int n = def_baza(a.text(0), items);
  if (n > 0)
    for (size_t i = 0; i < items.size(); ++i) strct.set_item(i + 1, Value(items[i]));
  return Value(n);
}

Value def_bazy_proc(Context& cx, const Args& a) {
  std::vector<std::string> names;
  int n = def_bazy(a.text(0), names);
  vars::Array& bazy = list(cx, a.text(1, "bazy"), static_cast<size_t>(n), Value(false));
  for (int i = 0; i < n; ++i)
    bazy.set_item(static_cast<size_t>(i) + 1, Value(names[static_cast<size_t>(i)]));
  return Value(n);
}

Value open_dbc_proc(Context& cx, const Args& a) {
  DbcRequest r;
  r.baza = a.text(0);
  r.a_plik = a.text(1);
  r.stato = a.text(2, "S");
  r.ali = a.text(3);
  r.sel = a.text(4, "0");
  r.aga = a.text(5);
  r.argc = static_cast<int>(a.size());
  return Value(open_dbc(cx, r));
}

Value open_dbf_proc(Context& cx, const Args& a) {
  std::vector<std::string> indexes;
  for (size_t i = 3; i < a.size(); ++i)
    if (!a.text(i).empty()) indexes.push_back(a.text(i));
  return Value(open_dbf(cx, a.text(0), a.text(1, "S"), a.text(2), indexes));
}

Value handler_proc(Context& cx, const Args& a) {
  ErrorEvent ev{a.whole(0), a.text(1), a.text(2), a.text(3), a.whole(4)};
  P_ErrHandle(cx, ev);
  return Value(true);
}

Value check_kdp_proc(Context& cx, const Args& a) {
  PriceRow r;
  r.tpp = a.text(0);
  r.kdp = a.text(1);
  r.naz = a.text(2);
  r.cs = a.number(3);
  r.vt = a.text(4);
  r.kmr = a.text(5);
  r.grp = a.text(6);
  r.rbt = a.number(7);
  r.minp = a.number(8);
  check_kdp(cx, r);
  return Value(true);
}

// A procedure with no result of its own: the registry's calls give .T.
template <class Fn>
ArgsProcedure done(Fn fn) {
  return [fn](Context& cx, const Args& a) {
    fn(cx, a);
    return Value(true);
  };
}

// The table opening, the sibling databases, the warehouse windows, the
// console and the import of the older version; check_sys reaches has_og,
// def_mags and imp_dat through the registry.
void register_opening(Registry& r) {
  r.add("open_all", [](Context& cx, const Args&) { return Value(open_all(cx)); });
  r.add("open_ktr", [](Context& cx, const Args&) { return Value(open_ktr(cx)); });
  r.add("open_mag", [](Context& cx, const Args& a) {
    return Value(open_mag(cx, a.whole(0, 1), a.logical(1)));
  });
  r.add("open_dok",
        [](Context& cx, const Args& a) { return Value(open_dok(cx, a.whole(0), a.text(1))); });
  r.add("open_kasa", [](Context& cx, const Args&) { return Value(open_kasa(cx)); });
  r.add("open_cen_zew", done([](Context& cx, const Args&) { open_cen_zew(cx); }));
  r.add("open_vud", [](Context& cx, const Args& a) { return Value(open_vud(cx, a.text(0))); });
  r.add("open_jux", [](Context& cx, const Args& a) { return Value(open_jux(cx, a.text(0))); });
  r.add("check_kdp", check_kdp_proc);
  r.add("def_mags", done([](Context& cx, const Args&) { def_mags(cx); }));
  r.add("mag_name", done([](Context& cx, const Args& a) { mag_name(cx, a.whole(0, 1)); }));
  r.add("has_og", [](Context& cx, const Args&) { return Value(has_og_dialog(cx)); });
  r.add("comm_line", done([](Context& cx, const Args&) { comm_line(cx); }));
  r.add("com_line", done([](Context& cx, const Args&) { comm_line(cx); }));
  r.add("imp_dat", done([](Context& cx, const Args&) { imp_dat(cx); }));
  r.add("cnv_bazy_pl",
        done([](Context& cx, const Args& a) { cnv_bazy_pl(cx, a.text(0, "L"), a.text(1, "W")); }));
}

// Windows their procedures open, as classes too (CREATEOBJECT, DO name).
void register_window_classes(Registry& r) {
  using W = std::vector<Value>&;
  ui::add_window_class(r, "def_mags", [](Context& cx, W) { return new DefMagsWindow(cx); });
  ui::add_window_class(r, "imp_qel", [](Context& cx, W) {
    auto* w = new ImpQelWindow(cx);
    w->setWindowTitle("Import danych do WIN_QEL");
    return w;
  });
  ui::add_window_class(r, "com_line", [](Context& cx, W) { return new ComLineWindow(cx); });
}

}  // namespace

void register_data(Registry& r) {
  register_opening(r);
  r.add("def_baza", def_baza_proc);
  r.add("def_bazy", def_bazy_proc);
  r.add("fun_pth", [](Context&, const Args& a) { return Value(fun_pth(a.text(0))); });
  r.add("ind_end", [](Context&, const Args& a) { return Value(ind_end(a.text(0))); });
  r.add("strzero", [](Context&, const Args& a) {
    return Value(strzero(a.number(0), a.whole(1, 10), a.whole(2, 0)));
  });
  r.add("transzero",
        [](Context&, const Args& a) { return Value(transzero(a.number(0), a.text(1))); });
  r.add("dni_mies",
        [](Context&, const Args& a) { return Value(dni_mies(a.whole(0), a.whole(1))); });
  register_key_functions(r);
  r.add("check_kolor", [](Context&, const Args& a) { return Value(check_kolor(a.whole(0))); });
  r.add("init_kolor", [](Context& cx, const Args&) { return init_kolor(cx), Value(true); });
  r.add("init_font", [](Context& cx, const Args&) { return Value(init_font(cx)); });
  r.add("all_sets", [](Context& cx, const Args&) { return all_sets(cx), Value(true); });
  r.add("open_dbc", open_dbc_proc);
  r.add("open_dbf", open_dbf_proc);
  r.add("app_bl", [](Context& cx, const Args&) { return app_bl(cx), Value(true); });
  r.add("rec_lock", [](Context& cx, const Args&) { return Value(rec_lock(cx)); });
  r.add("file_lock", [](Context& cx, const Args&) { return Value(file_lock(cx)); });
  r.add("p_errhandle", handler_proc);
  r.add("napraw", [](Context& cx, const Args& a) { return napraw(cx, a.text(0)), Value(true); });
  r.add("blokada", [](Context& cx, const Args&) { return blokada(cx), Value(true); });
  r.add("check_sys",
        [](Context& cx, const Args& a) { return check_sys(cx, a.whole(0)), Value(true); });
  r.add("gen_mag", [](Context& cx, const Args& a) {
    return gen_mag(cx, a.whole(0), a.logical(1)), Value(true);
  });
  r.add("test_dbf",
        [](Context& cx, const Args& a) { return test_dbf(cx, a.text(0)), Value(true); });
  r.add("test_dbf2", [](Context& cx, const Args& a) {
    return Value(test_dbf2(cx, a.text(0), a.text(1), a.text(2)));
  });
  r.add("dod_bazy",
        [](Context& cx, const Args& a) { return dod_bazy(cx, a.text(0)), Value(true); });
  r.add("inde_dbf",
        [](Context& cx, const Args& a) { return inde_dbf(cx, a.text(0), a.text(1)), Value(true); });
  r.add("inde_dbf_bis", [](Context& cx, const Args& a) {
    return inde_dbf_bis(cx, a.text(0), a.text(1)), Value(true);
  });
  r.add("kontrola", [](Context& cx, const Args& a) {
    return Value(kontrola(cx, a.text(0), a.text(1), a.text(2), a.text(3)));
  });
  r.add("pack_dat",
        [](Context& cx, const Args& a) { return pack_dat(cx, a.text(0), a.text(1)), Value(true); });
  r.add("err_fix",
        [](Context& cx, const Args& a) { return err_fix(cx, a.whole(0), a.text(1)), Value(true); });
  register_window_classes(r);
}

}  // namespace qel::data
