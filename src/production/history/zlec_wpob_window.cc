/*
 * Shows the operation lines of one item on one work order in a modal grid. The constructor has
 * prepare_history() copy the lines into the cursor OBRT, puts a grid over it and adds three
 * columns that fun_rejw() computes from the register, which therefore stays open as long as the
 * grid is in use. done() or, failing that, the destructor calls close_history(), with closed_
 * keeping it to one call.
 */
#include "production/history/zlec_wpob_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "production/register/work_register.h"

namespace qel::production {
namespace {

using ui::q;

// A value of another type gives an empty Date.
Date date_of(const Value& v) {
  return v.is_date() ? v.date() : Date();
}

}  // namespace

ZlecWpobWindow::ZlecWpobWindow(Context& cx, double ind, double nrw, Date dtw)
    : ui::Window(nullptr, {}), cx_(cx) {
  setObjectName("zlec_wpob");
  set_escape_closes(true);
  setWindowTitle("OBROTY");
  history_ = prepare_history(cx_, ind, nrw, dtw);
  auto* lay = new QVBoxLayout(this);
  // If preparation failed there is no grid: the window keeps the title "OBROTY" and its buttons,
  // and grid_ stays null.
  if (history_.prepared) {
    source_ = std::make_unique<ui::AliasGridSource>(cx_, kHistoryCursor);
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The inner function keeps the pointer tp, not a copy of the text, which is fine for string
    // literals like those in looked_up.
    auto lookup = [this](const char* tp) {
      return [this, tp](const ui::GridRow& r) {
        // A time_rej that holds no date and time is passed on as an empty DateTime.
        const Value tm = r.field("time_rej");
        return Value(fun_rejw(cx_, r.number("num_ewid"), date_of(r.field("data")),
                              tm.is_datetime() ? tm.datetime() : DateTime(), tp));
      };
    };
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    std::vector<ui::GridColumn> cols;
    cols.push_back(source_->column("data", "Dnia", 70));
    cols.back().align = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn il = source_->column("ilosc", "Ilość", 65);
    il.format = [](const Value& v) { return q(text::alltrim(text::str(v.number(), 12, 2))); };
    cols.push_back(il);
    cols.push_back(source_->column("rodzaj", "Rodzaj", 30));
    cols.back().align = left;
    const struct {
      const char* tp;
      const char* header;
      int width;
    } looked_up[] = {
        {"D", "Dokument", 120}, {"DK", "Dokument żródłowy", 130}, {"K", "Komentarz", 450}};
    for (const auto& c : looked_up) {
      ui::GridColumn col;
      // Names follow the column's place: three columns exist before the loop, so the first one
      // here is "Column4".
      col.name = std::string("Column") + std::to_string(cols.size() + 1);
      col.header = q(c.header);
      col.compute = lookup(c.tp);
      col.width = c.width;
      col.align = left;
      cols.push_back(col);
    }
    grid_->set_columns(std::move(cols));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(grid_);
    setWindowTitle(q(history_.caption));
    // With 50 rows, current is 50 - 1 - 20 = 29; up to 21 rows it is 0.
    if (history_.rows > 0) grid_->go_to_row(history_.current);
  }
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(q("Wydrukuj historię"), this);
  print->setObjectName("bt_druk");
  auto* end = new QPushButton(q("Koniec"), this);
  end->setObjectName("bt_end");
  // Without this a QPushButton in a dialog is an auto-default button and could take the Enter key.
  for (QPushButton* b : {print, end}) b->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(end);
  lay->addLayout(buttons);
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  resize(920, 480);
  if (grid_) set_front_control(grid_);
}

ZlecWpobWindow::~ZlecWpobWindow() {
  // Covers a window deleted without passing through done(). It also matters after a failed
  // preparation, which can leave the register area open.
  if (!closed_) close_history(cx_);
}

void ZlecWpobWindow::done(int r) {
  if (!closed_) {
    closed_ = true;
    // The pointer is dropped before the cursor under the grid is closed, so grid() gives null from
    // here on.
    grid_ = nullptr;
    close_history(cx_);
  }
  ui::Window::done(r);
}

void register_zlec_wpob(Registry& r) {
  // Modal: item, work order's entry number and date.
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    if (!cx.session) return nullptr;
    // Missing arguments count as 0, and a missing date as an empty one.
    auto n = [&](size_t i) { return i < a.size() ? a[i].number() : 0.0; };
    return new ZlecWpobWindow(cx, n(0), n(1), a.size() > 2 ? date_of(a[2]) : Date());
  };
  ui::add_window_class(r, "zlec_wpob", make);
  r.add("zlec_wpob", [make](Context& cx, std::vector<Value>& a) {
    QWidget* w = make(cx, a);
    if (!w) return Value(false);
    auto* win = static_cast<ZlecWpobWindow*>(w);
    win->exec_modal();
    delete win;
    return Value(true);
  });
}

}  // namespace qel::production
