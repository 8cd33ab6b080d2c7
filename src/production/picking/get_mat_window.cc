/*
 * Shows a MaterialPicking model in a modal window: Enter, Esc and "-" are passed to the model, and
 * after each the prompt, info text and grids are redrawn from its state. The model owns the steps
 * and asks for pauses through start_pause; the window only runs the timer and reports its end. Two
 * grids, over the picked list and the technology card, share one box, and the model's view number
 * decides which is visible.
 */
#include "production/picking/get_mat_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "ui_get_mat_window.h"

namespace qel::production {

using ui::q;

GetMatWindow::GetMatWindow(Context& cx, double zl, double pz, const std::string& product)
    : ui::Window(nullptr, {}),
      cx_(cx),
      model_(cx, zl, pz),
      ui_(std::make_unique<Ui::GetMatWindow>()) {
  ui_->setupUi(this);
  setObjectName("get_mat");
  setWindowTitle(q("Pobieranie materiałów do produktu: " + product));
  // Thirteen digits is the length of the scanned code that scanned_index takes apart. The quantity
  // is typed into the same field, so it is a whole number.
  ui_->pole_ind->setValidator(
      new QRegularExpressionValidator(QRegularExpression("\\d{0,13}"), ui_->pole_ind));
  // Enter ends a step here, and the next scan must land in the same field.
  ui_->pole_ind->set_enter_moves_on(false);
  pause_ = new ui::ClockTimer(cx_.clock(), 0, this);
  // Stopping the timer first makes it fire once per pause. The redraw is needed because the end of
  // a pause changes the prompt and clears the field.
  pause_->set_handler([this] {
    pause_->stop();
    model_.pause_ended();
    show_state();
  });
  // The stop before the start gives a new pause its full length: Esc during the 200 ms opening
  // pause waits 500 ms from that key.
  model_.start_pause = [this](int ms) {
    pause_->stop();
    pause_->set_interval(ms);
    pause_->start();
  };
  // open() asks for the first pause, so start_pause must be set by now, or the model would stay
  // paused and ignore Enter. It also makes the picked list, which the grid source below is built
  // on.
  model_.open();
  picked_src_ = std::make_unique<ui::AliasGridSource>(cx_, kPicked);
  card_src_ = std::make_unique<ui::AliasGridSource>(cx_, kTechCard);
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  picked_ = new ui::GridView(*picked_src_, ui_->grid_box);
  picked_->setObjectName("grid_pob");
  std::vector<ui::GridColumn> cols = {picked_src_->column("indeks", "Indeks", 60),
                                      picked_src_->column("kod_prod", "Oznaczenie", 110),
                                      picked_src_->column("nazwa", "Nazwa", 220),
                                      picked_src_->column("wymagane", "Wymagane", 70),
                                      picked_src_->column("pobrane", "Pobrane", 70),
                                      picked_src_->column("ilosc", "Akt.ilość", 70),
                                      picked_src_->column("rezerwacja", "Akt.rezerw.", 70)};
  // Positions count from 0: 3 and 4 are "Wymagane" and "Pobrane", and 5 below is "Akt.ilość". A
  // column inserted before them shifts these numbers.
  for (int c : {3, 4})
    cols[c].background = [](const ui::GridRow&) { return QColor(192, 192, 192); };
  cols[5].background = [](const ui::GridRow&) { return QColor(255, 255, 0); };
  picked_->set_columns(std::move(cols));
  // With no focus for either grid, a click on a row cannot take the scanner's digits away from the
  // input field.
  picked_->setFocusPolicy(Qt::NoFocus);
  lay->addWidget(picked_);
  card_ = new ui::GridView(*card_src_, ui_->grid_box);
  card_->setObjectName("grid_tch");
  card_->set_columns(
      {card_src_->column("licz_porz", "Lp.", 35), card_src_->column("indeks", "Indeks", 60),
       card_src_->column("kod_prod", "Oznaczenie", 110), card_src_->column("nazwa", "Nazwa", 220),
       card_src_->column("jedn_miary", "Jedn.miary", 60),
       card_src_->column("ilosc_jedn", "Ilość jedn.", 70),
       card_src_->column("ilosc", "Ilość wymagana", 80)});
  card_->setFocusPolicy(Qt::NoFocus);
  lay->addWidget(card_);
  // Esc starts the entry again and does not close the window; leaving without saving goes through
  // bt_rez. True is returned for the keys dealt with here.
  set_key_preview([this](QKeyEvent& e) {
    if (e.key() == Qt::Key_Escape || e.text() == "-") {
      model_.restart();
      show_state();
      return true;
    }
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
      model_.enter(ui_->pole_ind->text().toStdString());
      show_state();
      return true;
    }
    return false;
  });
  connect(ui_->bt_ok, &QPushButton::clicked, this, [this] { zatwierdz(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { reject(); });
  connect(ui_->bt_view, &QPushButton::clicked, this, [this] {
    model_.switch_view();
    show_view();
  });
  set_front_control(ui_->pole_ind);
  show_state();
}

GetMatWindow::~GetMatWindow() = default;

// The confirm button is worked out again at every redraw, because can_confirm() depends on both
// the view and the row count. The focus goes back to the field last, after a button may have taken
// it.
void GetMatWindow::show_view() {
  const bool list = model_.view() == 1;
  ui_->lab_grid->setText(q(list ? "Lista pobranych materiałów" : "Karta materiałowa produktu"));
  picked_->setVisible(list);
  card_->setVisible(!list);
  picked_->refresh();
  picked_->show_current();
  card_->refresh();
  ui_->bt_ok->setEnabled(model_.can_confirm());
  ui_->pole_ind->setFocus();
}

void GetMatWindow::show_state() {
  ui_->lab_info->setText(q(model_.prompt()));
  ui_->lab_info->setStyleSheet(model_.prompt_red() ? "color: #ff0000" : "color: #000000");
  ui_->pole_info->setText(q(model_.info()));
  // After a refusal the typed text stays visible during the pause; the model asks for clearing
  // when the pause ends or an index is accepted.
  if (model_.clear_input()) ui_->pole_ind->clear();
  show_view();
}

void GetMatWindow::zatwierdz() {
  // The method can be invoked without the button, so the button's condition is tested again.
  if (!model_.can_confirm()) return;
  model_.zatwierdz();
  accept();
}

void register_get_mat(Registry& r) {
  // Modal: order, operation, identifier, description, quantity, product text.
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    if (!cx.session) return nullptr;
    // Missing arguments become empty values, so a short argument list does not read past its end.
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
    return new GetMatWindow(cx, arg(0).number(), arg(1).number(),
                            arg(5).is_text() ? arg(5).text() : std::string());
  };
  ui::add_window_class(r, "get_mat", make);
  // The class entry only creates the window; this call also runs it, deletes it and returns true
  // once it was shown, whether confirmed or cancelled.
  r.add("get_mat", [make](Context& cx, std::vector<Value>& a) {
    QWidget* w = make(cx, a);
    if (!w) return Value(false);
    auto* win = static_cast<GetMatWindow*>(w);
    win->exec_modal();
    delete win;
    return Value(true);
  });
}

}  // namespace qel::production
