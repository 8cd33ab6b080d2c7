#include <string>
#include <vector>

#include "catalogue/main/card_currency.h"
#include "catalogue/main/card_view.h"
#include "catalogue/main/catalogue_search.h"
#include "catalogue/main/main_window.h"
#include "catalogue/main/product_card_window.h"
#include "catalogue/main/warehouses.h"
#include "catalogue/register_catalogue.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"

namespace qel::catalogue {

namespace {

MainWindow* main_window(Context& cx) {
  return cx.windows ? qobject_cast<MainWindow*>(cx.windows->find("qel_obj")) : nullptr;
}

// The headless entry points: each runs over the open tables, or through the
// main window while it is open, so that its grid follows.
void register_routines(Registry& r) {
  r.add("p_seek", [](Context& cx, const Args& a) {
    if (MainWindow* w = main_window(cx)) {
      w->p_seek(QString::fromStdString(a.text(0)));
      return Value(w->found());
    }
    return Value(p_seek(cx, a.text(0)).found);
  });
  r.add("pole_mag", [](Context& cx, const Args& a) {
    if (MainWindow* w = main_window(cx)) {
      w->pole_mag(a.whole(0));
      return Value(true);
    }
    return Value(pole_mag(cx, a.whole(0)));
  });
  // The card's windowless refresh; with a window open that has a pole_ref
  // of its own (the sales and stock workstations), DO pole_ref runs that.
  r.add("pole_ref", [](Context& cx, const Args&) { return Value(!pole_ref(cx).merged); });
  r.add("licz_mr", [](Context& cx, const Args& a) { return Value(licz_mr(cx, a.text(0, "ZL"))); });
}

// The main window is modeless and single under qel_obj.
void register_main_window(Registry& r) {
  ui::add_modeless_window_class<MainWindow>(r, "m_pok_kat");
  r.add("m_pok_kat", [](Context& cx, const Args&) { return Value(open_main_window(cx)); });
}

// The card is modal: DO pok_tow, the class for CREATEOBJECT("pok_tow").
void register_card(Registry& r) {
  ui::add_window_class(r, "pok_tow", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new ProductCard(cx);
  });
  r.add("pok_tow", [](Context& cx, const Args&) { return Value(show_product_card(cx)); });
}

}  // namespace

void register_main(Registry& r) {
  register_routines(r);
  register_main_window(r);
  register_card(r);
}

}  // namespace qel::catalogue
