// The window "Rezerwacja dostawy" over the cursors of check_rez.h: Grid1
// over DK, Grid2 over DZ and Grid3 over DS restricted to the item of the
// current DK row; "Dodaj do rez." is typed into its cell (any key or F2 on
// a row opens the cell, Enter or leaving it takes the value, Esc gives it
// up). Only the two buttons close it. Scripts reach filtr(index) and
// dopisz(grid, value) (the value typed into the current row of Grid2 or
// Grid3) by name.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "stock/registration/check_rez.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Gives the quantity with three decimals, cut free of the padding that the width of 12 adds, so
// 2.5 reads "2.500". With blank_zero an exact 0 becomes an empty cell, which keeps Pozostaje and
// Brakuje readable when nothing is left or short.
QString amount_text(const Value& v, bool blank_zero) {
  if (blank_zero && v.number() == 0) return {};
  return QString::fromStdString(text::str(v.number(), 12, 3)).trimmed();
}

// A proposals grid whose column `editable` (1-based) takes a typed number in
// a box over the cell; every change of the typed text is handed on.
class ProposalGrid : public ui::GridView {
 public:
  ProposalGrid(ui::GridSource& src, int editable, QWidget* parent)
      : ui::GridView(src, parent), editable_(editable) {
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
  }
  std::function<void(double)> typed;  // every change of the cell's text
  std::function<void()> finished;     // the cell left
  QLineEdit* editor() const { return editor_; }

 protected:
  // Whichever cell of the row was double-clicked or typed on, the box opens over the editable
  // column. The box is a plain QLineEdit placed on the viewport, not a delegate of the view. While
  // editor_ is set a second opening is refused, so one box at most is open in a grid.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (!index.isValid() || editor_ ||
        !(trigger & (DoubleClicked | EditKeyPressed | AnyKeyPressed)))
      return false;
    const QModelIndex cell = model()->index(index.row(), editable_ - 1);
    editor_ = new QLineEdit(viewport());
    editor_->setObjectName("Text1");
    editor_->setGeometry(visualRect(cell));
    QString start = cell.data().toString();
    opened_ = start;
    editor_->installEventFilter(this);
    // A cell opened by an ordinary key starts with that key's text in place of the old value; a
    // double click or the edit key keeps the old value for correction. opened_ was taken before
    // this, so Esc can still bring the old value back.
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress)
      start = static_cast<QKeyEvent*>(event)->text();
    editor_->setText(start);
    editor_->show();
    editor_->setFocus();
    // textEdited comes only from the user's typing, not from setText, so the start text set above
    // and the text put back by Esc are not handed on through this connection.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& t) {
      if (typed) typed(number(t));
    });
    ui::on_left(editor_, editor_, [this] { close_editor(); });
    // The key that opened the cell went in through setText, so it has to be handed on here.
    // Without this, opening the cell with 5 and leaving at once would show 5 but never reach the
    // model.
    if (trigger == AnyKeyPressed && typed) typed(number(start));
    return true;
  }
  // Esc gives the edit up: what was handed on as typed goes back to the
  // value the cell opened with, and the cell is left.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (editor_ && watched == editor_ && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      // setText sends no textEdited, so the old number is passed to typed by hand on the next
      // line. The model has already followed each keystroke and must be told to go back.
      editor_->setText(opened_);
      if (typed) typed(number(opened_));
      close_editor();
      return true;
    }
    return ui::GridView::eventFilter(watched, e);
  }

 private:
  static double number(QString t) { return t.replace(',', '.').trimmed().toDouble(); }
  void close_editor() {
    if (!editor_) return;
    QLineEdit* e = editor_;
    // editor_ is cleared before the box is hidden and the focus moved, since either may report the
    // box as left and call this method again; the test at the top then ends the second call, and
    // finished runs once. The box goes by deleteLater because this can run inside one of its own
    // events.
    editor_ = nullptr;
    e->hide();
    e->deleteLater();
    setFocus();
    if (finished) finished();
  }

  int editable_;
  // Set exactly while a cell is being edited; edit() and eventFilter() both depend on it.
  QLineEdit* editor_ = nullptr;
  QString opened_;  // the cell's text when the editor opened
};

// Binds the model to the three grids. Typed numbers and button clicks go into model_, which
// changes the cursors DK, DZ and DS, and the grids are then refreshed from those cursors. A change
// that moves the DK row must also run follow_delivery(), or the two lower grids keep showing the
// rows of the former item.
class CheckRezWindow : public ui::Window {
 public:
  CheckRezWindow(Context& cx, const std::string& ops)
      : ui::Window(nullptr, ui::WindowStyle{true, false, false, false}), cx_(cx), model_(cx, ops) {
    setObjectName("check_rez");
    set_escape([] {});  // no close box: only the two buttons end it
    // Must come before the grids are built, since their sources read the cursors that open()
    // makes. The caption, the info text, vud_ok() and controversial() are also read only after it.
    model_.open();
    setWindowTitle(QString::fromStdString(model_.caption()));
    auto* lay = new QVBoxLayout(this);
    auto* opis = new QLineEdit(QString::fromStdString(ops), this);
    opis->setObjectName("pole_opis_pz");
    opis->setVisible(false);
    lay->addWidget(new QLabel("Dostawa", this));
    lay->addWidget(delivery_grid());
    lay->addWidget(new QLabel("Zamówienia indywidualne", this));
    lay->addWidget(proposal_grid(false));
    lay->addWidget(new QLabel("Zlecenia otwarte w serwisie", this));
    lay->addWidget(proposal_grid(true));
    lab_vud_ = new QLabel("System serwisowy nie jest dostępny", this);
    lab_vud_->setObjectName("lab_vud");
    lab_vud_->setVisible(!model_.vud_ok());
    lab_info_ = new QLabel(QString::fromStdString(model_.info()), this);
    lab_info_->setObjectName("lab_info");
    lay->addWidget(lab_vud_);
    lay->addWidget(lab_info_);
    auto* row = new QHBoxLayout;
    pok_ = new QPushButton("pokaż kontrowersyjne", this);
    pok_->setObjectName("bt_pok");
    pok_->setEnabled(model_.controversial());
    auto* cancel = new QPushButton("Rezygnacja z rezerwacji", this);
    cancel->setObjectName("Command1");
    auto* save = new QPushButton("Zakończ edycję dostawy i zapisz rezerwacje", this);
    save->setObjectName("Command2");
    row->addWidget(pok_);
    row->addWidget(cancel);
    row->addWidget(save);
    lay->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    // The window closes with 1 whether save() wrote the reservations or refused them. Rezygnacja
    // closes it with 0 without calling save().
    connect(save, &QPushButton::clicked, this, [this] {
      model_.save();
      done(1);
    });
    // The toggle puts DK at its first row, so the lower grids have to be restricted anew to that
    // row's item after Grid1 is refreshed.
    connect(pok_, &QPushButton::clicked, this, [this] {
      const bool only = model_.toggle_controversial();
      pok_->setText(only ? "pokaż wszystkie" : "pokaż kontrowersyjne");
      pok_->setStyleSheet(only ? "background-color: rgb(0,255,0)" : "");
      grid1_->refresh();
      follow_delivery();
    });
    // Called without an argument it filters on item 0.
    add_method("filtr", [this](std::vector<Value>& a) {
      model_.filtr(a.empty() ? 0 : a[0].number());
      refresh_proposals();
      return Value(true);
    });
    // The grid number 3 means the service lines of DS; any other number means DZ. With fewer than
    // two arguments nothing is changed and the script gets false. Grid1 is refreshed as well,
    // because an edited proposal alters the summary in DK.
    add_method("dopisz", [this](std::vector<Value>& a) {
      if (a.size() < 2) return Value(false);
      model_.edit(a[0].number() == 3, a[1].number());
      grid1_->refresh();
      refresh_proposals();
      return Value(true);
    });
    refresh_proposals();
    resize(1100, 700);
  }

  // The run ends with the window: nothing of it stays but RZ_TMP.
  void done(int r) override {
    ui::Window::done(r);
    model_.close_cursors();
  }

  ~CheckRezWindow() override {
    // The grids read the cursors: they go before the cursors do.
    delete grid1_;
    delete grid2_;
    delete grid3_;
    sources_.clear();
    // Also reached after done() has closed the cursors; this call serves a window destroyed
    // without passing through done().
    model_.close_cursors();
  }

 private:
  // Each source is held through a unique_ptr so that the reference handed out stays valid when the
  // vector grows for the next grid.
  ui::AliasGridSource& source(const char* alias) {
    sources_.push_back(std::make_unique<ui::AliasGridSource>(cx_, alias));
    return *sources_.back();
  }

  QWidget* delivery_grid() {
    ui::AliasGridSource& src = source("DK");
    grid1_ = new ui::GridView(src, this);
    grid1_->setObjectName("Grid1");
    auto blank_zero = [](ui::GridColumn c) {
      c.format = [](const Value& v) { return amount_text(v, true); };
      return c;
    };
    auto qty = [](ui::GridColumn c) {
      c.format = [](const Value& v) { return amount_text(v, false); };
      return c;
    };
    std::vector<ui::GridColumn> cols = {src.column("indeks", "Indeks", 70),
                                        src.column("nazwa", "Nazwa", 220),
                                        src.column("kod_prod", "Oznaczenie", 130),
                                        src.column("nr_zam", "wg zam.", 120),
                                        qty(src.column("ilosc", "Dostawa", 80)),
                                        qty(src.column("zam", "Zam.ind.", 80)),
                                        qty(src.column("ser", "Serwis", 80)),
                                        blank_zero(src.column("pozostaje", "Pozostaje", 80)),
                                        blank_zero(src.column("brakuje", "Brakuje", 80))};
    for (ui::GridColumn& c : cols) c.order.clear();
    grid1_->set_columns(std::move(cols));
    // The first rule that holds decides the colour. A row with pozostaje -2 and brakuje 3 is red,
    // not yellow; one with pozostaje 4 and brakuje 3 is yellow; a row that meets neither rule is
    // grey.
    grid1_->set_row_style(
        ui::first_match({src.rule("pozostaje < 0", QColor(255, 0, 0)),
                         src.rule("zmk = 'T' OR brakuje <> 0", QColor(255, 255, 0))},
                        [](const ui::GridRow&) { return QColor(224, 224, 224); }));
    connect(grid1_, &ui::GridView::row_changed, this, [this] { follow_delivery(); });
    // A click on the row that is already current changes no row, so it is connected separately and
    // restricts the lower grids again.
    connect(grid1_, &QAbstractItemView::clicked, this, [this] { follow_delivery(); });
    return grid1_;
  }

  QWidget* proposal_grid(bool service) {
    ui::AliasGridSource& src = source(service ? "DS" : "DZ");
    // The 1-based place of dopisz in the column list below. DZ has kontr_kat and status ahead of
    // it, which DS lacks, hence 9 against 7. Adding, removing or moving a column before dopisz
    // means changing this number too, or the box opens over another column.
    const int editable = service ? 7 : 9;
    auto* g = new ProposalGrid(src, editable, this);
    g->setObjectName(service ? "Grid3" : "Grid2");
    auto qty = [](ui::GridColumn c) {
      c.format = [](const Value& v) { return amount_text(v, false); };
      return c;
    };
    // Used for the index of the substituted item: 0 leaves the cell empty, another value is shown
    // as a whole number without decimals.
    auto blank_zero = [](ui::GridColumn c) {
      c.format = [](const Value& v) {
        return v.number() == 0 ? QString() : QString::number(v.number(), 'f', 0);
      };
      return c;
    };
    std::vector<ui::GridColumn> cols = {src.column("indeks", "Indeks", 70),
                                        blank_zero(src.column("indeks_z", "Indeks pierw.", 80)),
                                        src.column("kod_prod_z", "Oznacz.pierw.", 110)};
    if (!service) cols.push_back(src.column("kontr_kat", "Kontrakt", 70));
    cols.push_back(src.column("opis", "Przeznaczenie", 300));
    if (!service) cols.push_back(src.column("status", "Stat.", 40));
    cols.push_back(qty(src.column("ilosc", "Ilość", 80)));
    cols.push_back(qty(src.column("rezerwacja", "Rezerw.", 80)));
    cols.push_back(qty(src.column("dopisz", "Dodaj do rez.", 90)));
    cols.push_back(src.column("uwagi", "Uwagi", 80));
    for (ui::GridColumn& c : cols) c.order.clear();
    g->set_columns(std::move(cols));
    // Runs at every keystroke, so the totals in Grid1 follow the typing. The grid that holds the
    // open box is not refreshed here; that waits for finished, when the box has gone.
    g->typed = [this, service](double v) {
      model_.edit(service, v);
      grid1_->refresh();
    };
    g->finished = [this] { refresh_proposals(); };
    if (service) {
      grid3_ = g;
      // Without the service system the grid stays in the window but takes no input.
      g->setEnabled(model_.vud_ok());
    } else {
      grid2_ = g;
    }
    return g;
  }

  // filtr with the current DK row.
  void follow_delivery() {
    // With DK absent or at its end, as after a filter that leaves no rows, the item is 0.
    store::Session& s = *cx_.session;
    model_.filtr(s.area("DK") && !s.eof("DK") ? trade::num(s, "DK", "indeks") : 0);
    refresh_proposals();
  }

  void refresh_proposals() {
    grid2_->refresh();
    grid3_->refresh();
  }

  Context& cx_;
  CheckRez model_;
  std::vector<std::unique_ptr<ui::AliasGridSource>> sources_;
  ui::GridView* grid1_ = nullptr;
  ProposalGrid* grid2_ = nullptr;
  ProposalGrid* grid3_ = nullptr;
  QLabel *lab_vud_ = nullptr, *lab_info_ = nullptr;
  QPushButton* pok_ = nullptr;
};

}  // namespace

// A call without an argument opens the window with an empty receipt description.
void register_check_rez(Registry& r) {
  // Argument: the receipt's description (ops_pz).
  ui::add_window_class(r, "check_rez", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new CheckRezWindow(cx, a.empty() ? std::string() : a[0].text());
  });
  ui::add_window_procedure(r, "check_rez");
}

}  // namespace qel::stock
