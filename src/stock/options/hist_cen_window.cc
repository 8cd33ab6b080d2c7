/*
 * Copies an item's latest OBR lines into a temporary table, shows them in a grid and puts the
 * price of the chosen row into a box of another window. The registered procedure closes an open
 * history and then calls the window class, whose constructor builds the table before the grid that
 * reads it. The destructor closes the table and deletes its file. Alias PKC and its fixed work
 * area are shared by all histories, which is why there can be one at a time.
 */
#include "stock/options/hist_cen_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>
#include <memory>
#include <vector>

#include "data/files.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr const char* kAlias = "PKC";
constexpr int kArea = 30;
// Limits the lines looked at, not the rows shown: the kind is tested afterwards, so if 30 of the
// newest 100 lines are of the wanted side, the history has 30 rows, even when older ones would
// match.
constexpr int kLines = 100;

using ui::q;

// Seconds since midnight alone would give two workstations opening in the
// same second one table: the process and a count of this run's windows
// keep the names apart.
std::string table_name(Context& cx) {
  static std::atomic<int> opened{0};
  // Rounded to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
  const int secs = static_cast<int>((cx.clock().now().msecs() + 500) / 1000);
  return "tmp_" + std::to_string(secs) + "_" + std::to_string(QCoreApplication::applicationPid()) +
         "_" + std::to_string(++opened);
}

// Owns the temporary file and the grid's source for as long as the window lives. PKC has to stay
// open for that time, since both the grid and take() read from it.
class HistCen : public ui::Window {
 public:
  HistCen(Context& cx, const std::string& tp, double ind, const std::string& target)
      : ui::Window(nullptr, {.always_on_top = true}), cx_(cx), target_(target) {
    setObjectName("hist_cen");
    setWindowTitle(q("Historia cen - [" + trade::int_text(ind) + "]"));
    set_escape_closes(true);
    file_ = build_price_history(cx_, tp, ind);
    auto* lay = new QVBoxLayout(this);
    // When the history could not be built there is no PKC, and the window opens with the closing
    // button alone.
    if (cx_.session->area(kAlias)) {
      source_ = std::make_unique<ui::AliasGridSource>(cx_, kAlias);
      grid_ = new ui::GridView(*source_, this);
      grid_->setObjectName("Grid1");
      std::vector<ui::GridColumn> cols = {
          source_->column("data", "Data", 80), source_->column("rodzaj", "Rodzaj", 50),
          source_->column("ilosc", QString::fromUtf8("Ilość"), 70),
          source_->column("cenat", "Cena-T", 80), source_->column("cenar", "Cena-R", 80)};
      for (ui::GridColumn& c : cols) c.order.clear();
      grid_->set_columns(std::move(cols));
      grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
      // Read once at opening and captured by value, so the highlighting keeps to this contractor
      // even if glob_ktr changes later.
      const double ktr = trade::var_num(cx_, "glob_ktr");
      grid_->set_row_style(ui::first_match({}, [ktr](const ui::GridRow& r) {
        return r.number("kontrahent") == ktr ? QColor(0, 255, 255) : QColor(240, 240, 240);
      }));
      grid_->setMinimumSize(420, 300);
      lay->addWidget(grid_, 1);
      connect(grid_, &ui::GridView::row_activated, this, [this] { take(); });
    }
    auto* end = new QPushButton("wystarczy", this);
    end->setObjectName("bt_end");
    lay->addWidget(end);
    connect(end, &QPushButton::clicked, this, [this] { close(); });
    end->setFocus();
    // Lets the choice be made by method name as well; the result is true whether or not a price
    // was written.
    add_method("take", [this](std::vector<Value>&) {
      take();
      return Value(true);
    });
  }
  // The source goes before the table it reads from, and the table is closed before its file is
  // removed, because Windows does not delete a file that is held open. The error code keeps a
  // failed removal from throwing out of the destructor.
  ~HistCen() override {
    grid_ = nullptr;
    source_.reset();
    if (cx_.session && cx_.session->area(kAlias)) {
      store::AreaGuard guard(*cx_.session);
      cx_.session->close(cx_.session->area(kAlias)->number);
    }
    std::error_code ec;
    if (!file_.empty()) std::filesystem::remove(file_, ec);
  }

 private:
  // The price comes from the current record of PKC. An empty history stands at end of file and
  // writes nothing; the window closes in either case.
  void take() {
    store::Session& s = *cx_.session;
    if (s.area(kAlias) && !s.eof(kAlias)) put_price(cx_, target_, trade::num(s, kAlias, "cenar"));
    close();
  }

  Context& cx_;
  std::string target_;
  std::filesystem::path file_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

}  // namespace

// Gives an empty path when OBR is not open or the table cannot be created. If the new file exists
// but does not open, its path is still returned, so that the window can delete it.
std::filesystem::path build_price_history(Context& cx, const std::string& tp, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* obr = s.area("OBR");
  if (!obr) return {};
  // The item's newest lines of every kind, newest first.
  std::vector<uint32_t> newest;
  // The walk ends at the first line of another item, so it needs OBR in an order that keeps an
  // item's lines together, the newest last.
  if (trade::seek_index(s, "OBR", ind)) {
    while (!s.eof("OBR") && trade::num(s, "OBR", "indeks") == ind) {
      newest.push_back(s.recno("OBR"));
      s.skip(1, "OBR");
    }
  }
  std::vector<uint32_t> rows;
  for (size_t i = 0; i < newest.size() && i < static_cast<size_t>(kLines); ++i) {
    // Counts back from the end: with 5 lines, i = 0 takes entry 4, the newest.
    const uint32_t rec = newest[newest.size() - 1 - i];
    s.go(rec, "OBR");
    const std::string kind = trade::txt(s, "OBR", "rodzaj").substr(0, 2);
    // Any tp other than "Z" means the sales side. The test for an empty kind comes before its
    // first character is read.
    const bool wanted = tp == "Z" ? (kind == "PZ" || kind == "PW" || kind == "MM")
                                  : (!kind.empty() && kind[0] == 'F');
    if (wanted) rows.push_back(rec);
  }
  if (store::WorkArea* old = s.area(kAlias)) s.close(old->number);
  std::filesystem::path file = data::data_file(cx, table_name(cx) + ".dbf");
  // Made absolute so that the later removal finds the same file even if the current folder changes
  // meanwhile.
  if (file.is_relative()) file = std::filesystem::current_path() / file;
  store::CreateOptions co;
  co.clock = &cx.clock();
  {
    // The new table takes over all OBR fields. The block ends the life of `t` before the file is
    // opened again as PKC.
    auto t = store::Table::create(file, obr->table->fields(), cx.errors(), co);
    if (!t) return {};
  }
  s.select(kArea);
  if (!data::open_dbf(cx, file.string(), "E", kAlias)) return file;
  // Rows are appended newest first, so after go_top the history stands on the newest line.
  for (uint32_t rec : rows) {
    s.go(rec, "OBR");
    std::vector<std::pair<std::string, Value>> row;
    for (const auto& f : obr->table->fields())
      if (auto v = s.field("OBR", f.name)) row.push_back({f.name, *v});
    s.append_blank(kAlias);
    s.replace(kAlias, row);
  }
  s.go_top(kAlias);
  return file;
}

// Splits at the first dot and trims both parts. Nothing is written unless the window is open and
// holds a line edit of that name.
bool put_price(Context& cx, const std::string& target, double price) {
  const auto dot = target.find('.');
  if (dot == std::string::npos || !cx.windows) return false;
  const std::string window = text::alltrim(target.substr(0, dot));
  const std::string control = text::alltrim(target.substr(dot + 1));
  QWidget* w = cx.windows->find(window);
  if (!w) return false;
  auto* box = w->findChild<QLineEdit*>(q(control));
  if (!box) return false;
  // Always four decimals, without the padding: 12.5 becomes "12.5000".
  const QString t = q(text::alltrim(text::str(price, 20, 4)));
  // setText does not send textEdited, so the signal is emitted by hand for handlers that listen to
  // typing.
  box->setText(t);
  emit box->textEdited(t);  // the caller takes it as typed
  return true;
}

void register_hist_cen(Registry& r) {
  ui::add_window_class(
      r, "hist_cen",
      [](Context& cx, std::vector<Value>& a) -> QWidget* {
        // A missing argument or one of the wrong type becomes an empty text, and the item number
        // below becomes 0.
        auto text_at = [&](size_t i) {
          return i < a.size() && a[i].is_text() ? a[i].text() : std::string();
        };
        const double ind = a.size() > 1 && a[1].is_number() ? a[1].number() : 0;
        return new HistCen(cx, text_at(0), ind, text_at(2));
      },
      false);
  // Arguments are the side, the item number and the target "window.control". The old window has to
  // go first: building a second history closes PKC, which the first one's grid is still reading.
  r.add("hist_cen", [](Context& cx, std::vector<Value>& a) {
    // One history at a time: a new one replaces the open one.
    if (cx.windows && cx.windows->is_open("hist_cen")) cx.windows->close("hist_cen");
    const Procedure* c = cx.registry().find(ui::class_entry("hist_cen"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
