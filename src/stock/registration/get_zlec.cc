// The production-order picker (get_zlec): the production sibling's orders
// ZLC in their fourth tag (the order number as six characters), a search
// box seeking the number typed; the chosen order comes back in glob_odb.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr const char* kOrders = "ZLC";

// Shows ZLC itself, not a copy, so the row chosen in the grid or reached by the search is the
// table's current record, and ok() reads the answer from there. When ZLC is not open the window
// has no grid and the search does nothing. Rezygnacja closes with 0 and leaves glob_odb as it was.
class GetZlec : public ui::Window {
 public:
  explicit GetZlec(Context& cx) : ui::Window(nullptr, {}), cx_(cx) {
    setObjectName("get_zlec");
    setWindowTitle(QString::fromUtf8("Zlecenia produkcyjne - przyjmowanie produktów materiałów"));
    set_escape_closes(true);
    auto* lay = new QVBoxLayout(this);
    store::Session& s = *cx_.session;
    if (store::WorkArea* z = s.area(kOrders)) {
      // find() seeks a six-character text, which fits the keys of this tag only; under another
      // order the search would miss.
      s.set_order(*z, 4);
      s.go_top(kOrders);
      source_ = std::make_unique<ui::AliasGridSource>(cx_, kOrders);
      grid_ = new ui::GridView(*source_, this);
      grid_->setObjectName("Grid1");
      std::vector<ui::GridColumn> cols = {source_->column("zlecenie", "Zlecenie", 70),
                                          source_->column("data", "Data", 80),
                                          source_->column("num_zam", "Zamówienie", 120),
                                          source_->computed("ROUND(suma_rw, 2)", "suma RW", 80),
                                          source_->column("opis", "Opis", 250)};
      for (ui::GridColumn& c : cols) c.order.clear();
      grid_->set_columns(std::move(cols));
      grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid_->setMinimumSize(620, 300);
      lay->addWidget(grid_, 1);
      connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
    }
    lay->addWidget(new QLabel(QString::fromUtf8("Znajdź zlecenie"), this));
    auto* seek = new QLineEdit(this);
    seek->setObjectName("pole_seek");
    lay->addWidget(seek);
    connect(seek, &QLineEdit::textEdited, this, [this](const QString& t) { find(t); });
    auto* row = new QHBoxLayout;
    auto* okb = new QPushButton("OK", this);
    okb->setObjectName("Command1");
    auto* end = new QPushButton("Rezygnacja", this);
    end->setObjectName("bt_end");
    row->addStretch();
    row->addWidget(okb);
    row->addWidget(end);
    lay->addLayout(row);
    connect(okb, &QPushButton::clicked, this, [this] { ok(); });
    connect(end, &QPushButton::clicked, this, [this] { done(0); });
    seek->setFocus();
  }

 private:
  void find(const QString& t) {
    store::Session& s = *cx_.session;
    store::WorkArea* z = s.area(kOrders);
    if (!z) return;
    // The typed text is turned into a number and back into six characters, to match the padded
    // key: "123" becomes three spaces and 123. This runs at each change of the text, so the grid
    // moves along while the number is being typed.
    s.seek(*z, Value(text::str(text::val(t.toStdString()), 6)));
    if (grid_) grid_->refresh();
  }
  void ok() {
    store::Session& s = *cx_.session;
    // glob_odb is set only when ZLC stands on a record; the window closes with 1 either way. A
    // caller that must tell the two apart has to clear glob_odb beforehand.
    if (s.area(kOrders) && !s.eof(kOrders))
      trade::set_var(cx_, "glob_odb", Value(trade::num(s, kOrders, "zlecenie"), 0));
    done(1);
  }

  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

}  // namespace

void register_get_zlec(Registry& r) {
  // The class entry builds the window; the procedure of the same name below is what callers run.
  ui::add_window_class(
      r, "get_zlec", [](Context& cx, std::vector<Value>&) -> QWidget* { return new GetZlec(cx); });
  r.add("get_zlec", [](Context& cx, std::vector<Value>& a) {
    // The class entry is looked up at the time of the call, not at registration. If it is not
    // found the procedure returns false.
    const Procedure* c = cx.registry().find(ui::class_entry("get_zlec"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
