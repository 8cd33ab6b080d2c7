/*
 * Shows ST_TMP in a grid and starts the walk over the warehouses on the first activation rather
 * than in the constructor. The constructor makes an empty ST_TMP so that the source and grid have
 * something to bind to; activated has it filled and redraws. The cursor lives as long as the
 * window, whose destructor closes it.
 */
#include "catalogue/detail/product_stocks_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/detail/product_stocks.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "ui_product_stocks_window.h"

namespace qel::catalogue {
namespace {

ui::GridColumn computed(const char* name, const char* header, int width,
                        std::function<Value(const ui::GridRow&)> fn) {
  ui::GridColumn c{.name = name, .header = QString::fromUtf8(header)};
  c.compute = std::move(fn);
  c.width = width;
  return c;
}

// Where there is no card the book stock says so and the other figures stay empty.
std::function<Value(const ui::GridRow&)> figure(const char* field) {
  // The lambda keeps only the pointer, so field must outlive the grid; the callers pass string
  // literals. A row with stan -999 shows "nie występuje" under stan and blanks in the other three
  // columns, while a stan of 0 is shown as a number.
  return [field](const ui::GridRow& r) {
    if (r.number("stan") == kNoCard)
      return std::string(field) == "stan" ? Value("nie występuje") : Value("");
    return Value(r.number(field), 3);
  };
}

}  // namespace

ProductStocksWindow::ProductStocksWindow(Context& cx, double ind, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      ind_(ind),
      ui_(std::make_unique<Ui::ProductStocksWindow>()) {
  ui_->setupUi(this);
  ui_->lbl_info->setText(QString::fromStdString(product_stocks_info(cx_, ind_)));
  make_product_stocks(cx_);  // the grid needs ST_TMP before the walk
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kWarehouseStocks);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({source_->column("magazyn", "Magazyn", 60),
                      source_->column("nazwa", "Nazwa magazynu", 220),
                      computed("stan", "Stan księg.", 90, figure("stan")),
                      computed("stan_dp", "Stan dysp.", 90, figure("stan_dp")),
                      computed("zam_o", "Zamów. od odb.", 90, figure("zam_o")),
                      computed("zam_d", "Zamów. do dost.", 90, figure("zam_d"))});
  // Index 1 places the grid after the layout's first item, and the stretch of 1 lets it take spare
  // height. The cast relies on the form's top layout being a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, grid_, 1);
  connect(ui_->bt_koniec, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);
  set_front_control(ui_->bt_koniec);
}

// The source reads ST_TMP, so it is released before the alias is closed. The grid is a child of
// the window and is deleted with it; only the pointer is cleared here.
ProductStocksWindow::~ProductStocksWindow() {
  grid_ = nullptr;
  source_.reset();
  close_alias(cx_, kWarehouseStocks);
}

QString ProductStocksWindow::info() const {
  return ui_->lbl_info->text();
}

QPushButton* ProductStocksWindow::koniec() const {
  return ui_->bt_koniec;
}

void ProductStocksWindow::activated() {
  if (!built_) {
    // Set before the walk, so that another activation arriving while it runs only redraws and does
    // not start a second one.
    built_ = true;
    build_product_stocks(cx_, ind_);
  }
  grid_->refresh();
  grid_->show_current();
}

bool pok_stany(Context& cx, double ind) {
  if (!cx.session) return false;
  ProductStocksWindow w(cx, ind);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
