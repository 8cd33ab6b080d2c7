#include <vector>

#include "catalogue/detail/product_stocks_window.h"
#include "catalogue/detail/remote_settings_window.h"
#include "catalogue/detail/stock_history_window.h"
#include "catalogue/detail/turnover_analysis_window.h"
#include "catalogue/register_catalogue.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::catalogue {

namespace {

double index_of(const std::vector<Value>& a) {
  return a.empty() ? 0 : a[0].number();
}

// pok_stany is modal: DO pok_stany WITH index.
void register_product_stocks(Registry& r) {
  ui::add_window_class(r, "pok_stany", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new ProductStocksWindow(cx, index_of(a));
  });
  r.add("pok_stany", [](Context& cx, const Args& a) { return Value(pok_stany(cx, a.number(0))); });
}

// hist_kor is modal, on the caller's CN and MG records: DO hist_kor.
void register_stock_history(Registry& r) {
  ui::add_window_class(r, "hist_kor", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new StockHistoryWindow(cx);
  });
  r.add("hist_kor", [](Context& cx, const Args&) { return Value(hist_kor(cx)); });
}

// anal_ind is modal: DO anal_ind WITH index.
void register_turnover_analysis(Registry& r) {
  ui::add_window_class(r, "anal_ind", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new TurnoverAnalysisWindow(cx, index_of(a));
  });
  r.add("anal_ind", [](Context& cx, const Args& a) { return Value(anal_ind(cx, a.number(0))); });
}

// pok_opc is modeless: DO pok_opc opens it and returns.
void register_remote_settings(Registry& r) {
  ui::add_window_class(
      r, "pok_opc",
      [](Context& cx, std::vector<Value>&) -> QWidget* { return new RemoteSettingsWindow(cx); },
      false);
  ui::add_window_procedure(r, "pok_opc");
}

}  // namespace

// A product's stock everywhere, its turnover, its stock history and the remote-stock settings.
void register_stock_views(Registry& r) {
  register_product_stocks(r);
  register_stock_history(r);
  register_turnover_analysis(r);
  register_remote_settings(r);
}

}  // namespace qel::catalogue
