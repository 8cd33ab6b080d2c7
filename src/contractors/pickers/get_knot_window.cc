/*
 * Shows the contracts of the KNOT area in a grid beside a panel of text boxes and lets the user
 * find, enter, correct, delete or pick one. The area's current record is the shared state: a new
 * grid row runs pokaz(), which copies that record into shown_ and the boxes and locks them. nowy()
 * and popraw() unlock the panel through edit(), and zapisz() gathers the boxes into a Contract,
 * stores it and goes back to the locked view. ok() writes the results and closes, while the cancel
 * button closes without writing them.
 */
#include "contractors/pickers/get_knot_window.h"

#include <QLabel>
#include <QPushButton>

#include "contractors/pickers/picker_kit.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_get_knot_window.h"

namespace qel::contractors {

namespace {

// The boxes that pokaz() locks and edit() unlocks. The number and date boxes are not among them,
// since nowy() fills those, and pole_ktr_1 to pole_ktr_4 stay read-only because participants come
// from the picker buttons.
constexpr const char* kEditable[] = {"pole_kat",     "pole_opis",    "pole_info_1",  "pole_info_2",
                                     "pole_ktr",     "pole_typ",     "pole_ktr_t_1", "pole_ktr_t_2",
                                     "pole_ktr_t_3", "pole_ktr_t_4", "pole_konto_k", "pole_konto_s",
                                     "pole_konto_z"};

// Formats at width 6 and trims the padding, so 42 is shown as "42" and a zero code as "0", not as
// an empty box.
std::string number_text(double v) {
  return text::alltrim(text::str(v, 6));
}

}  // namespace

GetKnotWindow::GetKnotWindow(Context& cx, double ktr, const std::string& ktr_op, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::GetKnotWindow>()) {
  ui_->setupUi(this);
  setObjectName("get_knot");
  // "upper" is a property set in the form; a box without it yields an invalid QVariant, whose
  // toBool() is false, and is left alone.
  for (auto* b : findChildren<ui::TextBox*>())
    if (b->property("upper").toBool()) b->set_upper(true);
  set_escape_closes(true);
  // The codes 0, 9999 and 999999 keep the caption given by the form; with another code, say 120,
  // ktr_op is added to the caption.
  if (ktr != 0 && ktr != 9999 && ktr != 999999)
    setWindowTitle(QString::fromStdString("Kontrakty - kontrahent: " + ktr_op));
  build_grid();
  const std::pair<QPushButton*, void (GetKnotWindow::*)()> acts[] = {
      {ui_->bt_nowy, &GetKnotWindow::nowy},     {ui_->bt_popraw, &GetKnotWindow::popraw},
      {ui_->bt_zapisz, &GetKnotWindow::zapisz}, {ui_->bt_usun, &GetKnotWindow::usun},
      {ui_->bt_ok, &GetKnotWindow::ok},
  };
  // act = act makes a copy for the lambda, because a structured binding cannot be captured by its
  // plain name before C++20.
  for (const auto& [b, act] : acts)
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  QPushButton* pickers[] = {ui_->bt_ktr, ui_->bt_ktr_1, ui_->bt_ktr_2, ui_->bt_ktr_3,
                            ui_->bt_ktr_4};
  for (int n = 0; n < 5; ++n)
    connect(pickers[n], &QPushButton::clicked, this, [this, n] { wybierz_kontrahenta(n); });
  // textEdited fires for typing only, so filling the box from code does not come through here;
  // show_contract() and wybierz_kontrahenta() therefore call name_of() themselves.
  connect(ui_->pole_ktr, &QLineEdit::textEdited, this, [this] { name_of(0); });
  connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this] { szukaj(); });
  for (int n = 1; n <= 4; ++n) box(("pole_ktr_" + std::to_string(n)).c_str())->setReadOnly(true);
  // The record is positioned first, then the grid and the panel are drawn from it. pokaz() is
  // called outright so that the panel is filled and locked without waiting for a row change.
  cx_.session->go_top("KNOT");
  grid_->refresh();
  grid_->show_current();
  pokaz();
  set_front_control(ui_->pole_seek);
}

// Defined here because the header only forward-declares the types behind ui_ and source_, and a
// unique_ptr needs the complete type to delete its object.
GetKnotWindow::~GetKnotWindow() = default;

void GetKnotWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "KNOT");
  grid_ = new ui::GridView(*source_, ui_->lista_box);
  grid_->setObjectName("lista");
  ui::GridColumn kat = source_->column("kontr_kat", "Kod kateg.", 70);
  ui::GridColumn nr = source_->column("kontr_nr", "ID", 50);
  ui::GridColumn ktr = source_->column("kontrahent", "Ktr.", 50);
  kat.order = "kontr_2";
  nr.order = "kontr_1";
  ktr.order = "kontr_3";
  // Makes a column without an index order, so the category, number and contractor columns are the
  // ones that name an order.
  auto plain = [this](const char* f, const char* h, int w) {
    ui::GridColumn c = source_->column(f, QString::fromUtf8(h), w);
    c.order.clear();
    return c;
  };
  grid_->set_columns({kat, plain("kontr_opis", "Opis", 150), nr, plain("kontr_dt", "Data rej.", 75),
                      ktr, plain("ktr_opis", "Opis", 120), plain("konto_s", "Knt.sprzed.", 90),
                      plain("konto_z", "Knt.koszt.", 90), plain("konto_k", "Knt.ktr.", 90),
                      computed("c_opis", "Opis szczegółowy", 200, [](const ui::GridRow& r) {
                        return Value(text::alltrim(r.text("info_1")) + " " +
                                     text::alltrim(r.text("info_2")));
                      })});
  // Contracts with contractor 0 are drawn yellow; the rest fall through to the light grey default.
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("kontrahent") == 0; }, QColor(255, 255, 0)}},
      [](const ui::GridRow&) { return QColor(240, 240, 240); }));
  ui_->lista_box->layout()->addWidget(grid_);
  grid_->setMinimumSize(520, 260);
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
}

void GetKnotWindow::show_contract(const Contract& c) {
  box("pole_kat")->set_value(c.kontr_kat);
  box("pole_nr")->set_value(number_text(c.kontr_nr));
  box("pole_dt")->set_value(c.kontr_dt.empty() ? "" : text::dtoc(c.kontr_dt));
  box("pole_opis")->set_value(c.kontr_opis);
  box("pole_ktr")->set_value(number_text(c.kontrahent));
  box("pole_typ")->set_value(c.typ_ktr);
  box("pole_info_1")->set_value(c.info_1);
  box("pole_info_2")->set_value(c.info_2);
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    box(("pole_ktr_" + n).c_str())->set_value(number_text(c.ktr[i]));
    box(("pole_ktr_t_" + n).c_str())->set_value(c.ktr_t[i]);
  }
  box("pole_konto_k")->set_value(c.konto_k);
  box("pole_konto_s")->set_value(c.konto_s);
  box("pole_konto_z")->set_value(c.konto_z);
  // The names come last, since name_of() reads the code from its box and not from the contract.
  for (int n = 0; n <= 4; ++n) name_of(n);
}

// Starts from shown_ so that what is not read from a box survives, above all the number and date
// that nowy() put there. The boxes are then laid over that copy.
Contract GetKnotWindow::read_panel() const {
  Contract c = shown_;
  c.kontr_kat = box("pole_kat")->value();
  c.kontr_opis = box("pole_opis")->value();
  c.kontrahent = text::val(box("pole_ktr")->value());
  c.typ_ktr = box("pole_typ")->value();
  c.info_1 = box("pole_info_1")->value();
  c.info_2 = box("pole_info_2")->value();
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    c.ktr[i] = text::val(box(("pole_ktr_" + n).c_str())->value());
    c.ktr_t[i] = box(("pole_ktr_t_" + n).c_str())->value();
  }
  c.konto_k = box("pole_konto_k")->value();
  c.konto_s = box("pole_konto_s")->value();
  c.konto_z = box("pole_konto_z")->value();
  return c;
}

// Index 0 pairs pole_ktr with lbl_ktr_opis, and 1 to 4 pair pole_ktr_n with lbl_ktr_n. Both are
// looked up by name, so renaming one in the form breaks the pair.
void GetKnotWindow::name_of(int n) {
  const std::string box_name = n == 0 ? "pole_ktr" : "pole_ktr_" + std::to_string(n);
  QLabel* label =
      findChild<QLabel*>(n == 0 ? "lbl_ktr_opis" : ("lbl_ktr_" + std::to_string(n)).c_str());
  label->setText(
      QString::fromStdString(customer_name(cx_, text::val(box(box_name.c_str())->value()))));
}

void GetKnotWindow::pokaz() {
  editing_ = false;
  shown_ = current_contract(cx_);
  show_contract(shown_);
  for (const char* n : kEditable) box(n)->setReadOnly(true);
  ui_->bt_nowy->setEnabled(true);
  ui_->bt_popraw->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
}

void GetKnotWindow::edit(bool is_new) {
  editing_ = true;
  is_new_ = is_new;
  for (const char* n : kEditable) box(n)->setReadOnly(false);
  ui_->bt_nowy->setEnabled(false);
  ui_->bt_popraw->setEnabled(false);
  ui_->bt_zapisz->setEnabled(true);
  ui_->pole_kat->setFocus(Qt::OtherFocusReason);
}

// A new contract begins as a copy of the panel, with a fresh number and today's date. With
// contract 12 shown and 31 as the next number, the texts of 12 stay in the boxes, while shown_
// carries 31 into read_panel() when the entry is saved.
void GetKnotWindow::nowy() {
  shown_ = read_panel();
  shown_.kontr_nr = next_contract_number(cx_);
  shown_.kontr_dt = cx_.clock().today();
  box("pole_nr")->set_value(number_text(shown_.kontr_nr));
  box("pole_dt")->set_value(text::dtoc(shown_.kontr_dt));
  edit(true);
}

void GetKnotWindow::popraw() {
  // Number 0 means there is no contract to correct, so the panel is shown again and stays locked.
  if (shown_.kontr_nr == 0) {
    pokaz();
    return;
  }
  edit(false);
}

void GetKnotWindow::zapisz() {
  if (!editing_) return;
  Contract c = read_panel();
  // On a result other than Saved the panel stays open with the typed values, and the button can be
  // pressed again.
  if (save_contract(cx_, c, is_new_) != ContractSave::Saved) {
    ui_->pole_kat->setFocus(Qt::OtherFocusReason);
    return;
  }
  grid_->refresh();
  grid_->show_current();
  pokaz();
}

void GetKnotWindow::usun() {
  if (delete_contract(cx_)) {
    grid_->refresh();
    grid_->show_current();
  }
}

void GetKnotWindow::ok() {
  write_contract_results(cx_);
  accept();
}

// glob_odb carries the code both ways: the box's code goes in before the picker opens, and
// whatever the variable holds afterwards goes back into the box. The inner block ends the guard
// before name_of() looks the name up.
void GetKnotWindow::wybierz_kontrahenta(int n) {
  const std::string name = n == 0 ? "pole_ktr" : "pole_ktr_" + std::to_string(n);
  ui::TextBox* b = box(name.c_str());
  trade::set_var(cx_, "glob_odb", Value(text::val(b->value()), 0));
  {
    store::AreaGuard keep(cx_);
    shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value("O")});
  }
  b->set_value(number_text(trade::var_num(cx_, "glob_odb")));
  name_of(n);
}

void GetKnotWindow::szukaj() {
  find_contract(cx_, ui_->pole_seek->value());
  grid_->refresh();
  grid_->show_current();
}

void register_get_knot(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "get_knot", [](Context& cx, A a) -> QWidget* {
    Args args(a);
    return new GetKnotWindow(cx, args.number(1), args.text(2));
  });
  // The callable gives false when there are no windows to show. Otherwise the window lives on the
  // stack for the length of exec_modal(), and it is put under knot_obj beforehand so that it can
  // be found by that name while open.
  r.add("get_knot", [](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    Args args(a);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    GetKnotWindow w(cx, args.number(1), args.text(2));
    cx.windows->put("knot_obj", &w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
