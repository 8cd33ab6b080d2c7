#include "data/register.h"

#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"
#include "data/errors/err_handle.h"
#include "data/errors/messages.h"
#include "data/errors/napraw.h"
#include "data/library/cnv_nip.h"
#include "data/library/colours.h"
#include "data/library/text_functions.h"
#include "data/maintenance/check_sys.h"
#include "data/rebuild/rebuild.h"
#include "data/tables/append.h"
#include "data/tables/environment.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

using Args = std::vector<Value>;

std::string text(const Args& a, size_t i, std::string fallback = {}) {
  return i < a.size() && a[i].is_text() ? a[i].text() : fallback;
}
double number(const Args& a, size_t i, double fallback = 0) {
  return i < a.size() && a[i].is_number() ? a[i].number() : fallback;
}
int whole(const Args& a, size_t i, int fallback = 0) {
  return static_cast<int>(number(a, i, fallback));
}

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

Value def_baza_proc(Context& cx, Args& a) {
  vars::Array& strct = list(cx, text(a, 1, "strct"), kStructureSlots, Value(" "));
  std::vector<std::string> slots;
  for (size_t i = 1; i <= kStructureSlots; ++i) {
    const Value* v = strct.item(i);
    slots.push_back(v && v->is_text() ? v->text() : " ");
  }
  int n = def_baza(text(a, 0), slots);
  if (n > 0)
    for (size_t i = 0; i < slots.size(); ++i) strct.set_item(i + 1, Value(slots[i]));
  return Value(n);
}

Value def_bazy_proc(Context& cx, Args& a) {
  std::vector<std::string> names;
  int n = def_bazy(text(a, 0), names);
  vars::Array& bazy = list(cx, text(a, 1, "bazy"), static_cast<size_t>(n), Value(false));
  for (int i = 0; i < n; ++i)
    bazy.set_item(static_cast<size_t>(i) + 1, Value(names[static_cast<size_t>(i)]));
  return Value(n);
}

Value open_dbc_proc(Context& cx, Args& a) {
  DbcRequest r;
  r.baza = text(a, 0);
  r.a_plik = text(a, 1);
  r.stato = text(a, 2, "S");
  r.ali = text(a, 3);
  r.sel = text(a, 4, "0");
  r.aga = text(a, 5);
  r.argc = static_cast<int>(a.size());
  return Value(open_dbc(cx, r));
}

Value open_dbf_proc(Context& cx, Args& a) {
  std::vector<std::string> indexes;
  for (size_t i = 3; i < a.size(); ++i)
    if (a[i].is_text() && !a[i].text().empty()) indexes.push_back(a[i].text());
  return Value(open_dbf(cx, text(a, 0), text(a, 1, "S"), text(a, 2), indexes));
}

Value handler_proc(Context& cx, Args& a) {
  ErrorEvent ev{whole(a, 0), text(a, 1), text(a, 2), text(a, 3), whole(a, 4)};
  P_ErrHandle(cx, ev);
  return Value(true);
}

}  // namespace

void register_data(Registry& r) {
  r.add("def_baza", def_baza_proc);
  r.add("def_bazy", def_bazy_proc);
  r.add("fun_pth", [](Context&, Args& a) { return Value(fun_pth(text(a, 0))); });
  r.add("ind_end", [](Context&, Args& a) { return Value(ind_end(text(a, 0))); });
  r.add("strzero", [](Context&, Args& a) {
    return Value(strzero(number(a, 0), whole(a, 1, 10), whole(a, 2, 0)));
  });
  r.add("transzero", [](Context&, Args& a) { return Value(transzero(number(a, 0), text(a, 1))); });
  r.add("dni_mies", [](Context&, Args& a) { return Value(dni_mies(whole(a, 0), whole(a, 1))); });
  register_key_functions(r);
  r.add("check_kolor", [](Context&, Args& a) { return Value(check_kolor(whole(a, 0))); });
  r.add("init_kolor", [](Context& cx, Args&) { return init_kolor(cx), Value(true); });
  r.add("init_font", [](Context& cx, Args&) { return Value(init_font(cx)); });
  r.add("all_sets", [](Context& cx, Args&) { return all_sets(cx), Value(true); });
  r.add("open_dbc", open_dbc_proc);
  r.add("open_dbf", open_dbf_proc);
  r.add("app_bl", [](Context& cx, Args&) { return app_bl(cx), Value(true); });
  r.add("rec_lock", [](Context& cx, Args&) { return Value(rec_lock(cx)); });
  r.add("file_lock", [](Context& cx, Args&) { return Value(file_lock(cx)); });
  r.add("p_errhandle", handler_proc);
  r.add("napraw", [](Context& cx, Args& a) { return napraw(cx, text(a, 0)), Value(true); });
  r.add("blokada", [](Context& cx, Args&) { return blokada(cx), Value(true); });
  r.add("check_sys", [](Context& cx, Args& a) { return check_sys(cx, whole(a, 0)), Value(true); });
  r.add("gen_mag", [](Context& cx, Args& a) {
    bool fix = a.size() > 1 && (a[1].is_logical() ? a[1].logical() : number(a, 1) != 0);
    return gen_mag(cx, whole(a, 0), fix), Value(true);
  });
  r.add("test_dbf", [](Context& cx, Args& a) { return test_dbf(cx, text(a, 0)), Value(true); });
  r.add("test_dbf2", [](Context& cx, Args& a) {
    return Value(test_dbf2(cx, text(a, 0), text(a, 1), text(a, 2)));
  });
  r.add("dod_bazy", [](Context& cx, Args& a) { return dod_bazy(cx, text(a, 0)), Value(true); });
  r.add("inde_dbf",
        [](Context& cx, Args& a) { return inde_dbf(cx, text(a, 0), text(a, 1)), Value(true); });
  r.add("inde_dbf_bis",
        [](Context& cx, Args& a) { return inde_dbf_bis(cx, text(a, 0), text(a, 1)), Value(true); });
  r.add("kontrola", [](Context& cx, Args& a) {
    return Value(kontrola(cx, text(a, 0), text(a, 1), text(a, 2), text(a, 3)));
  });
  r.add("pack_dat",
        [](Context& cx, Args& a) { return pack_dat(cx, text(a, 0), text(a, 1)), Value(true); });
  r.add("err_fix",
        [](Context& cx, Args& a) { return err_fix(cx, whole(a, 0), text(a, 1)), Value(true); });
}

}  // namespace qel::data
