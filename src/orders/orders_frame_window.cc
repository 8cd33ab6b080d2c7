/*
 * Builds the frame of an order window: a list of order headers, a list of the chosen order's
 * lines, the entry fields and a row of warehouse buttons. The constructor creates the two grids
 * over their table aliases; wire_book then connects them and the buttons to an OrderBookCore,
 * which does the order work. User actions mostly run a method of the book and then redraw the
 * window from its state. The current warehouse is not kept here but read from the variable
 * mag_akt, which colours, title and captions follow.
 */
#include "orders/orders_frame_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orders/order_lines.h"
#include "orders/order_list_columns.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/documents/library.h"
#include "ui_orders_frame.h"

namespace qel::orders {

using trade::var_num;
using trade::var_text;

namespace {

using ui::q;

// The header list over its alias; while the window shows the deleted
// headers, every read of the list sees them, and nothing else of the
// program does.
class HeaderSource : public ui::AliasGridSource {
 public:
  // The predicate is held by reference, so a function assigned to it after construction takes
  // effect at the next read. It must outlive this source. An empty function means deleted headers
  // stay hidden.
  HeaderSource(Context& cx, std::string alias, const std::function<bool()>& shown)
      : ui::AliasGridSource(cx, std::move(alias)), cx_(cx), shown_(shown) {}
  template <class F>
  auto with(F f) {
    // The view object lives for this one call: f's result is worked out while it exists, and it
    // ends on return. Any further read added to this class has to go through here as well, or it
    // would count rows differently from the others.
    const DeletedShown view(*cx_.session, shown_ && shown_());
    return f();
  }
  int64_t row_count() override {
    return with([&] { return AliasGridSource::row_count(); });
  }
  int64_t record_at(int64_t pos) override {
    return with([&] { return AliasGridSource::record_at(pos); });
  }
  Value field(int64_t rec, const std::string& name) override {
    return with([&] { return AliasGridSource::field(rec, name); });
  }
  int64_t current_row() override {
    return with([&] { return AliasGridSource::current_row(); });
  }
  bool go_to_row(int64_t pos) override {
    return with([&] { return AliasGridSource::go_to_row(pos); });
  }

 private:
  Context& cx_;
  const std::function<bool()>& shown_;
};

}  // namespace

OrdersFrame::OrdersFrame(Context& cx, const char* head_alias, const char* copy_alias,
                         QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::OrdersFrame>()) {
  ui_->setupUi(this);
  // The source is created before the grid, which is given a reference to it.
  head_src_ = std::make_unique<HeaderSource>(cx_, head_alias, deleted_visible_);
  list_ = new ui::GridView(*head_src_, ui_->box_list);
  list_->setObjectName("grid_zam");
  (new QVBoxLayout(ui_->box_list))->addWidget(list_);
  line_src_ = std::make_unique<ui::AliasGridSource>(cx_, copy_alias);
  lines_ = new ui::GridView(*line_src_, ui_->box_lines);
  lines_->setObjectName("grid_poz");
  (new QVBoxLayout(ui_->box_lines))->addWidget(lines_);
  // Lets eventFilter see the Delete key before the grid does.
  lines_->installEventFilter(this);
  // Labels filled from the data take the room the form gives them, so the
  // window keeps its size and its fields stay where they were drawn.
  for (const char* n : {"lbl_ktr", "lbl_nazwa", "lbl_stan", "lbl_rejestr", "lbl_koryg", "lbl_nowe"})
    if (auto* l = findChild<QLabel*>(n)) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (auto* l = findChild<QLabel*>("lbl_ktr"))
    l->setFixedHeight(3 * l->fontMetrics().lineSpacing());
  // room for the stock line of large figures from the start
  if (auto* l = findChild<QLabel*>("lbl_stan"))
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(
        QStringLiteral("Stan ks. 99999.999  Stan dp. 99999.999 min / max")));
  set_escape_closes(true);
  // a comma typed in the quantity or the price becomes a point
  for (const char* f : {"pole_ilosc", "pole_cena"})
    if (QLineEdit* e = field(f)) ui::number_box(e, 0, 3);
  // "<<>>": the copy in line order or in producer-code order.
  connect(button("bt_sort"), &QPushButton::clicked, this, [this, copy = std::string(copy_alias)] {
    store::Session& s = *cx_.session;
    if (store::WorkArea* wa = s.area(copy)) {
      // The guard keeps the copy on its current row while the order is switched, so sorting does
      // not select another line. Order 1 is rz1 and 2 is rz2; whatever order other than 1 is set,
      // the click leads back to 1.
      shell::lib::RecordGuard back(s, copy);
      s.set_order(*wa, s.order_number(*wa) == 1 ? 2 : 1);
    }
    lines_->refresh();
  });
}

bool OrdersFrame::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lines_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    // Before wire_book there is no book to act on. The key is still swallowed, so the grid never
    // handles Delete itself.
    if (book_) {
      book_->del_key();
      refresh();
    }
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void OrdersFrame::on_right_click(const char* name, std::function<void()> fn) {
  // The button must exist in the form, as it is used without a test. The custom policy makes Qt
  // send the right click as a signal, whose position is dropped.
  QPushButton* b = button(name);
  b->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(b, &QWidget::customContextMenuRequested, this, [fn = std::move(fn)] { fn(); });
}

// Defined here because the unique_ptr needs the complete Ui::OrdersFrame to destroy it, and
// ui_orders_frame.h supplies that type.
OrdersFrame::~OrdersFrame() = default;

double OrdersFrame::number_in(const char* name) const {
  // Accepts a decimal comma, so "12,5" reads as 12.5. The named field must exist, unlike in
  // set_text, which passes over a field the form does not have.
  return text::val(field(name)->text().replace(',', '.').toStdString());
}
void OrdersFrame::set_text(const char* name, const std::string& v) {
  if (QLineEdit* e = field(name)) e->setText(q(v));
}
void OrdersFrame::hide_all(std::initializer_list<const char*> names) {
  // Names the form does not hold are skipped, so one list can serve forms that differ.
  for (const char* n : names)
    if (QWidget* w = findChild<QWidget*>(n)) w->setVisible(false);
}

void OrdersFrame::wire_goods_buttons(std::function<double()> index) {
  for (auto [b, target] : {std::pair{"bt_hist", "anal_zam"}, std::pair{"bt_anal", "anal_ind"},
                           std::pair{"bt_stany", "pok_stany"}})
    connect(button(b), &QPushButton::clicked, this, [this, index, b, target] {
      // The goods index is asked for at the click, not at wiring, so the button follows the goods
      // now in the panel. With no goods chosen bt_hist does nothing, while the other two still run
      // with 0.
      const double ind = index();
      if (ind == 0 && std::string_view(b) == "bt_hist") return;
      shell::lib::run_or_tell(cx_, target, {Value(ind, 0)});
    });
}

void OrdersFrame::wire_book(OrderBookCore& m, std::function<void()> pick_partner) {
  // The book is borrowed, not owned: the connections below keep references to it, so it must live
  // as long as they can fire. Call this once, since a second call would connect each button again
  // and run its action twice.
  book_ = &m;
  connect(list_, &ui::GridView::row_changed, this, [this, &m] {
    // The grid has already moved the header table when this signal comes, so the table's record
    // number tells which order was chosen.
    m.choose(cx_.session->recno(m.tables().head));
    refresh();
  });
  connect(list_, &ui::GridView::header_clicked, this, [&m](int c) { m.sort_by_column(c); });
  // A move within the lines changes the goods panel alone, so no full refresh is made.
  connect(lines_, &ui::GridView::row_changed, this, [this] { show_line(); });
  connect(button("bt_new"), &QPushButton::clicked, this, [this] { nowe(); });
  connect(button("bt_zapisz"), &QPushButton::clicked, this, [this] { zapisz(); });
  connect(button("bt_dodaj"), &QPushButton::clicked, this, [this] { dodaj(); });
  connect(button("bt_ktr"), &QPushButton::clicked, this,
          [this, pick_partner = std::move(pick_partner)] {
            pick_partner();
            refresh();
          });
  connect(button("bt_tow"), &QPushButton::clicked, this, [this, &m] {
    m.pick_goods();
    show_line();
    field("pole_cena")->setFocus(Qt::OtherFocusReason);
    field("pole_cena")->selectAll();  // the price typed replaces the one proposed
  });
  wire_goods_buttons([&m] { return m.goods().indeks; });
  act("bt_blok", m, &OrderBookCore::lock_toggle);
  act("bt_usun_poz", m, &OrderBookCore::remove_line);
  act("bt_dok", m, &OrderBookCore::documents);
  QLineEdit* ktr = field("pole_ktr");
  // textEdited comes from typing and not from setText, so show_header can fill the field without
  // starting partner_typed.
  connect(ktr, &QLineEdit::textEdited, this,
          [this] { partner_typed(number_in("pole_ktr")); });
  // A stored order's partner: a right click opens the field, leaving it
  // with a code writes the code into the order and its lines.
  ktr->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ktr, &QWidget::customContextMenuRequested, this, [this, &m, ktr] {
    // A field that is already open for typing ignores the right click. Otherwise the book must
    // agree before the field is opened.
    if (!ktr->isReadOnly() || !m.partner_change_confirmed()) return;
    changing_partner_ = true;
    ktr->setReadOnly(false);
    ktr->setFocus(Qt::OtherFocusReason);
    ktr->selectAll();
  });
  ui::on_left(ktr, this, [this, &m, ktr] {
    const double kod = number_in("pole_ktr");
    // The flag tells this change apart from an ordinary leaving of the field. A code of 0 changes
    // nothing and leaves both flag and field open, so the user can come back and type a code.
    if (!changing_partner_ || kod == 0) return;
    // Cleared before change_partner runs: should the field lose focus again meanwhile, the change
    // is not made a second time.
    changing_partner_ = false;
    ktr->setReadOnly(true);
    m.change_partner(kod);
    refresh();
  });
  connect(button("bt_rez"), &QPushButton::clicked, this, [this] { release(); });
  // "Numeracja" of the book's kind, for a dispatcher only.
  connect(button("bt_numeracja"), &QPushButton::clicked, this,
          [this, kind = std::string(m.tables().kind)] {
            // The same right that save_numbering demands, asked before the window opens so that
            // nobody fills in a form that cannot be saved.
            if (var_text(cx_, "has_status").find('D') == std::string::npos) {
              tell(cx_, "Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
              return;
            }
            shell::lib::run_or_tell(cx_, "zam_num",
                                    {Value(var_num(cx_, "mag_akt", 1), 0), Value(kind)});
          });
}

ui::GridColumn OrdersFrame::partner_column(const char* name, const char* kind) {
  // The lambda keeps this and the kind pointer, so the column must not outlive the window, and
  // kind should be a string literal or something equally lasting.
  return {.name = name, .header = "Opis", .compute = [this, kind](const ui::GridRow& r) {
            return Value(trade::fun_klio(cx_, kind, r.number("KONTRAHENT")));
          }};
}

std::vector<ui::GridColumn> OrdersFrame::value_to_time_columns() const {
  return {head_src_->column("WARTOSC_NR", "Wart.netto", 80),
          head_src_->column("WALUTA_R", "Wal.", 40),
          head_src_->column("PRIORYTET", "Prior.", 40),
          head_src_->column("TERMIN", "Termin", 80),
          head_src_->column("KONTR_KAT", "Kontrakt", 60),
          head_src_->column("TYP_ZAM", "Tpz.", 30),
          head_src_->column("ZAM_KTR", "Podstawa", 120),
          head_src_->column("DATA_REJ", "Data rej.", 80),
          head_src_->column("GODZINA", "Godzina", 50)};
}

ui::RowStyler OrdersFrame::warehouse_rows(std::vector<ui::ColourRule> first) const {
  // The context is captured and not the window. mag_akt is read anew for each row tested, so after
  // a change of warehouse a repaint is enough and the rules need not be rebuilt.
  Context* cx = &cx_;
  auto here = [cx](const ui::GridRow& r) {
    return r.number("MAGAZYN") == var_num(*cx, "mag_akt", 1);
  };
  // The first matching rule wins, so the caller's rules come before these two, and green must
  // precede yellow: the yellow rule matches any row of the current warehouse, including those with
  // BLOK "N". Rows of other warehouses that match no rule get the light colour.
  first.push_back(
      {[here](const ui::GridRow& r) { return here(r) && r.text("BLOK") == "N"; }, kGreen});
  first.push_back({here, kYellow});
  return ui::first_match(std::move(first), [](const ui::GridRow&) { return kLight; });
}

void OrdersFrame::title_with_warehouse(const char* base, int mg) {
  // With base "X" and warehouse 3 the title is "X - Magazyn nr: 03  -  " followed by the variable
  // nmg_03.
  setWindowTitle(q(base + std::string(" - Magazyn nr: ") + two(mg) + "  -  " +
                   var_text(cx_, "nmg_" + two(mg))));
}

void OrdersFrame::show_header(const OrderHeaderPanel& h, bool is_new) {
  set_text("pole_data", text::dtoc(h.data));
  // The code is shown in six digits: 123 appears as 000123, which number_in reads back as 123.
  set_text("pole_ktr", text::pad_left(trade::int_text(h.kontrahent), 6, '0'));
  findChild<QLabel*>("lbl_ktr")->setText(q(h.opis_ktr));
  set_text("pole_numer", h.numer);
  set_text("pole_zam_ktr", h.zam_ktr);
  set_text("pole_prior", h.priorytet);
  // Formatted to twelve places and two decimals, then trimmed, since the padding would show in the
  // field.
  set_text("pole_wartosc", text::alltrim(text::str(h.wartosc, 12, 2)));
  findChild<QLabel*>("lbl_rejestr")->setText(q(h.rejestr));
  findChild<QLabel*>("lbl_koryg")->setText(q(h.koryg));
  findChild<QLabel*>("lbl_nowe")->setText(is_new ? "nowe zamówienie" : "");
  const std::string nn = two(var_num(cx_, "mag_akt", 1));
  button("bt_new")->setText(q("Nowe zamówienie - MAGAZYN NR. " + nn));
  // Starting and saving exclude each other: while a new order is open it can be saved but no other
  // begun, and for a stored order it is the other way round.
  button("bt_new")->setEnabled(!is_new);
  button("bt_zapisz")->setEnabled(is_new);
}

void OrdersFrame::refresh_lists(double kontrahent) {
  button("bt_dok")->setEnabled(kontrahent != 0 && kontrahent != 999999);
  colour_warehouse_buttons();
  // Both grids are refreshed before show_line, so the line panel is filled when the lists are up
  // to date.
  list_->refresh();
  lines_->refresh();
  show_line();
}

void OrdersFrame::show_line_panel() {
  if (!book_) return;
  OrderBookCore& m = *book_;
  const GoodsPanel& l = m.goods();
  store::Session& s = *cx_.session;
  const char* copy = m.tables().copy;
  // The copy's row is taken over just while the line list has the focus. Otherwise goods picked
  // with bt_tow, which are not a line yet, would be replaced by the current line as soon as the
  // panel is drawn. The reference l is taken before choose_line and read after it, so goods() has
  // to return the book's own panel; a copy would show the earlier goods.
  if (s.area(copy) && !s.eof(copy) && s.recno(copy) && lines_->hasFocus())
    m.choose_line(s.recno(copy));
  set_text("pole_indeks", trade::int_text(l.indeks));
  findChild<QLabel*>("lbl_nazwa")->setText(q(l.kod_prod + "  " + l.nazwa));
  // The empty style sheet takes away the red left by the goods shown before; the green of bt_hist
  // is cleared the same way.
  findChild<QLabel*>("lbl_nazwa")->setStyleSheet(l.red ? "color: red" : "");
  findChild<QLabel*>("lbl_stan")
      ->setText(q("Stan ks. " + text::number_text(l.stan) + "  Stan dp. " +
                  text::number_text(l.stan_dp) + m.stock_more()));
  set_text("pole_ilosc", text::number_text(l.ilosc));
  set_text("pole_cena", text::number_text(l.cena, 2));
  set_text("pole_komentarz", l.komentarz);
  button("bt_dodaj")->setEnabled(l.can_add);
  button("bt_hist")->setStyleSheet(l.hist_green ? "background-color: rgb(0,255,0)" : "");
}

void OrdersFrame::focus_missing() {
  if (!book_) return;
  // Puts the cursor where the book found a value lacking. The field for each case must exist in
  // the window whose book can report it, because the result of field() is used without a test.
  switch (book_->take_missing()) {
    case OrderBookCore::Missing::partner:
      field("pole_ktr")->setFocus(Qt::OtherFocusReason);
      break;
    case OrderBookCore::Missing::order_type:
      field("pole_prior")->setFocus(Qt::OtherFocusReason);
      break;
    case OrderBookCore::Missing::vin:
      field("pole_vin")->setFocus(Qt::OtherFocusReason);
      break;
    case OrderBookCore::Missing::phone:
      field("pole_tel")->setFocus(Qt::OtherFocusReason);
      break;
    case OrderBookCore::Missing::nothing:
      break;
  }
}

void OrdersFrame::build_warehouse_buttons() {
  // The seventeen buttons are made and connected on the first call; later calls just hand out the
  // numbers again. Creating them twice would add a second layout to the box and double the
  // buttons.
  if (mag_buttons_.empty()) {
    auto* lay = new QHBoxLayout(ui_->box_mag);
    for (int i = 0; i < 17; ++i) {
      auto* b = new QPushButton(ui_->box_mag);
      b->setObjectName(QString("bt_mag%1").arg(i + 1));
      b->setVisible(false);
      lay->addWidget(b);
      // The warehouse is read from the button's text at the click, so a button given another
      // number later needs no new connection.
      connect(b, &QPushButton::clicked, this, [this, b] { warehouse(b->text().toInt()); });
      b->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(b, &QWidget::customContextMenuRequested, this, [this, b] {
        shell::lib::run_or_tell(cx_, "mag_name", {Value(b->text().toInt())});
        // The name is read again after mag_name has been run, so that a changed name shows in the
        // tooltip.
        b->setToolTip(q(var_text(cx_, "nmg_" + b->text().toStdString())));
      });
      mag_buttons_.push_back(b);
    }
  }
  size_t used = 0;
  // Usable warehouses fill the buttons from the left without gaps: with 1, 3 and 7 usable the
  // first three read 01, 03 and 07. The search ends at 99 or when the buttons run out, so at most
  // the seventeen lowest numbers appear.
  for (int n = 1; n <= 99 && used < mag_buttons_.size(); ++n) {
    if (!warehouse_usable(cx_, n)) continue;
    QPushButton* b = mag_buttons_[used++];
    b->setText(q(two(n)));
    b->setToolTip(q(var_text(cx_, "nmg_" + two(n))));
    b->setVisible(true);
  }
  // Hides buttons that an earlier call had filled and this one did not need.
  for (size_t i = used; i < mag_buttons_.size(); ++i) mag_buttons_[i]->setVisible(false);
  colour_warehouse_buttons();
}

void OrdersFrame::colour_warehouse_buttons() {
  // "03" on a button converts to 3 and is compared as a number. A button never filled gives 0,
  // which matches no warehouse from 1 to 99.
  const int mg = static_cast<int>(var_num(cx_, "mag_akt", 1));
  for (QPushButton* b : mag_buttons_)
    b->setStyleSheet(b->text().toInt() == mg ? "background-color: rgb(0,255,0)"
                                             : "background-color: rgb(192,192,192)");
}

}  // namespace qel::orders
