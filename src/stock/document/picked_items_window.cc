/*
 * Turns the first lp_stan rows of the tb_stan array into the cursor MG_TMP, shows it in a grid and
 * hands the chosen row's index on through glob_indeks. The array and its row count are the shared
 * state, and the cursor is a copy made when the window is built. Removing an item therefore
 * changes tb_stan and lp_stan but not MG_TMP, which the window closes when it is destroyed. The
 * same removal can be called by name, as a window method and as a registered procedure.
 */
#include "stock/document/picked_items_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

constexpr const char* kList = "MG_TMP";

// The count is held to the rows the array really has: lp_stan 12 with 10 rows gives 10. A missing
// array gives 0, so the callers' loops from 1 never touch the null pointer.
int listed(Context& cx, const vars::Array* tb) {
  const int lp = static_cast<int>(trade::var_num(cx, "lp_stan"));
  return tb ? std::min<int>(lp, static_cast<int>(tb->rows())) : 0;
}

class PokTabS : public ui::Window {
 public:
  explicit PokTabS(Context& cx) : ui::Window(nullptr, {.close_box = true}), cx_(cx) {
    setObjectName("pok_tab_s");
    setWindowTitle(QString::fromUtf8("Bieżąca lista towarów"));
    set_escape_closes(true);
    // The grid source below works on MG_TMP by its alias, so the list is built first.
    build_picked_list(cx_);
    auto* lay = new QVBoxLayout(this);
    source_ = std::make_unique<ui::AliasGridSource>(cx_, kList);
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    grid_->set_columns({source_->column("indeks", "Indeks", 70),
                        source_->column("nazwa", "Nazwa", 300),
                        source_->column("kod_prod", "Oznaczenie", 160)});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setMinimumSize(580, 320);
    lay->addWidget(grid_, 1);
    ch_del_ = new QCheckBox("raz wybrane usuwaj z listy", this);
    ch_del_->setObjectName("ch_del");
    ch_del_->setChecked(true);
    lay->addWidget(ch_del_);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Command2");
    auto* cancel = new QPushButton("Rezygnacja", this);
    cancel->setObjectName("Command1");
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { pick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(grid_, &ui::GridView::row_activated, this, [this] { pick(); });
    add_method("pole_del", [this](std::vector<Value>& a) {
      pole_del(cx_, a.empty() ? 0 : a[0].number());
      return Value(true);
    });
  }
  // The source goes before the cursor it reads is closed. The cursor may already be gone, hence
  // the is_open test.
  ~PokTabS() override {
    grid_ = nullptr;
    source_.reset();
    if (cx_.session && trade::is_open(*cx_.session, kList)) {
      store::AreaGuard guard(*cx_.session);
      cx_.session->close(cx_.session->area(kList)->number);
    }
  }

 private:
  // Reached from OK and from activating a row. The row is read before done(1), while MG_TMP is
  // still there.
  void pick() {
    take_picked(cx_, ch_del_->isChecked());
    done(1);
  }

  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QCheckBox* ch_del_ = nullptr;
};

}  // namespace

// With 5 rows and the index in row 2, rows 3 to 5 are copied onto 2 to 4 and lp_stan becomes 4.
// Row 5 keeps its old cells but now lies past the count. A second row with the same index stays.
void pole_del(Context& cx, double indeks) {
  vars::Array* tb = cx.vars->array("tb_stan");
  const int lp = listed(cx, tb);
  for (int r = 1; r <= lp; ++r) {
    const Value* v = tb->at(r, 1);
    if (!v || !v->is_number() || v->number() != indeks) continue;
    for (int below = r; below < lp; ++below)
      for (size_t col = 1; col <= tb->cols(); ++col) tb->set(below, col, *tb->at(below + 1, col));
    trade::set_var(cx, "lp_stan", Value(lp - 1));
    return;
  }
}

bool build_picked_list(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // A list left from an earlier call is closed first, so the alias is free for the new cursor.
  if (trade::is_open(s, kList)) s.close(s.area(kList)->number);
  s.select(0);
  const store::Structure f = {
      {"INDEKS", 'N', 8, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0}};
  if (!s.create_cursor(kList, f)) return false;
  store::WorkArea* wa = s.area(kList);
  const vars::Array* tb = cx.vars->array("tb_stan");
  const int lp = listed(cx, tb);
  for (int r = 1; r <= lp; ++r) {
    // A cell the array does not have reads as an empty Value; below, a cell of the wrong type
    // becomes index 0 or an empty text, so the row is still listed.
    auto cell = [&](int col) { return tb->at(r, col) ? *tb->at(r, col) : Value(); };
    s.append_blank(kList);
    const Value ind = cell(1);
    s.replace(kList, {{"indeks", Value(ind.is_number() ? ind.number() : 0, 0)},
                      {"kod_prod", Value(cell(2).is_text() ? cell(2).text() : std::string())},
                      {"nazwa", Value(cell(3).is_text() ? cell(3).text() : std::string())}});
  }
  s.index_on(*wa, "mg1", "indeks");
  s.index_on(*wa, "mg2", "UPPER(nazwa)");
  s.index_on(*wa, "mg3", "UPPER(kod_prod)");
  s.set_order(*wa, "mg3");
  // Comes after set_order, so the current row is the first by producer code.
  s.go_top(kList);
  return true;
}

// With no current row glob_indeks keeps its earlier value. Otherwise it is set whether or not the
// item is removed.
void take_picked(Context& cx, bool remove) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, kList) || s.eof(kList) || s.bof(kList)) return;
  const double ind = trade::num(s, kList, "indeks");
  trade::set_var(cx, "glob_indeks", Value(ind, 0));
  if (remove) pole_del(cx, ind);
}

void register_pok_tab_s(Registry& r) {
  // The argument (the caller's window variable) is accepted and not used.
  ui::add_window_class(
      r, "pok_tab_s", [](Context& cx, std::vector<Value>&) -> QWidget* { return new PokTabS(cx); });
  // The window class is looked up at each call, and the result is false when no such entry is
  // registered.
  r.add("pok_tab_s", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("pok_tab_s"));
    return c ? (*c)(cx, a) : Value(false);
  });
  r.add("pole_del", [](Context& cx, std::vector<Value>& a) {
    // A missing or non-number argument searches for index 0.
    pole_del(cx, a.empty() || !a[0].is_number() ? 0 : a[0].number());
    return Value(true);
  });
}

}  // namespace qel::stock
