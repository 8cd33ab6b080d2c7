/*
 * Collects the reasons and notes of a resignation and saves them by one of its buttons. Each tick
 * runs reasons_changed, which copies the boxes into form_, shows the resulting text and enables
 * the lost sale button only with a reason. strac and kontakt both end in save, which passes form_
 * to save_resignation, keeps the record number in saved_ and closes the window.
 */
#include "crm/vehicle/resignation_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}

}  // namespace

ResignationWindow::ResignationWindow(Context& cx, double arg, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), form_(resignation_form(cx, arg)) {
  setObjectName("crm_esc");
  setWindowTitle("Rezygnacja z zapisu");
  auto* lay = new QGridLayout(this);
  const char* captions[] = {"na rzecz innej marki",
                            "na rzecz innego dealera",
                            "brak dofinansowania",
                            "termin dostawy",
                            "za wysoka cena",
                            "brak odkupu",
                            "całkowita rezygnacja z zak.",
                            "inny powód"};
  for (int i = 0; i < 8; ++i) {
    auto* b = new QCheckBox(QString::fromUtf8(captions[i]), this);
    b->setObjectName(QString("ch_%1").arg(i + 1));
    boxes_[static_cast<size_t>(i)] = b;
    // Two columns of four: i = 5 lands in row 1, column 1.
    lay->addWidget(b, i % 4, i / 4);
    connect(b, &QCheckBox::toggled, this, [this] { reasons_changed(); });
  }
  powod_ = new QPlainTextEdit(this);
  powod_->setObjectName("pole_powod");
  powod_->setReadOnly(true);
  // Mouse presses in a text edit go to its viewport, so a filter on powod_ itself would miss them.
  powod_->viewport()->installEventFilter(this);
  lay->addWidget(powod_, 4, 0, 1, 2);
  uwagi_ = new QPlainTextEdit(this);
  uwagi_->setObjectName("pole_uwagi");
  lay->addWidget(uwagi_, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  strac_ = new QPushButton(QString::fromUtf8("Stracona sprzedaż"), this);
  strac_->setObjectName("bt_strac");
  buttons->addWidget(strac_);
  buttons->addWidget(new QLabel("lub", this));
  connect(strac_, &QPushButton::clicked, this, [this] { strac(); });
  for (const auto& [name, caption, days] :
       {std::tuple<const char*, const char*, int>{"bt_tydz", "Kontakt za tydzień", 7},
        {"bt_mies", "Kontakt za miesiąc", 30},
        {"bt_rok", "Kontakt za rok", 365}}) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, d = days] { kontakt(d); });
  }
  lay->addLayout(buttons, 6, 0, 1, 2);
  set_escape([] {});  // no way out but the buttons
  set_front_control(boxes_[0]);
  // Run once by hand, now that powod_ and strac_ exist; with no box ticked yet, the lost sale
  // button starts disabled.
  reasons_changed();
}

void ResignationWindow::reasons_changed() {
  for (size_t i = 0; i < 8; ++i) form_.reasons[i] = boxes_[i]->isChecked();
  powod_->setPlainText(q(reason_text(form_.reasons)));
  bool any = false;
  for (bool b : form_.reasons) any = any || b;
  strac_->setEnabled(any);
}

void ResignationWindow::save(int days) {
  reasons_changed();
  std::string u = uwagi_->toPlainText().toStdString();
  // The edit gives LF between lines, while the record's text is kept with CR, the reverse of what
  // q does for display.
  for (char& c : u)
    if (c == '\n') c = '\r';
  form_.uwagi = u;
  saved_ = save_resignation(cx_, form_, days);
  close();
}

void ResignationWindow::strac() {
  // This can be invoked without the button, so the rule that a lost sale needs a reason is tested
  // here too.
  if (strac_->isEnabled()) save(0);
}

// No reason is needed. days must not be 0, which save_resignation takes as a lost sale.
void ResignationWindow::kontakt(int days) {
  save(days);
}

// Leaves without saving, so saved_ stays 0; without an "O" in has_status nothing happens.
void ResignationWindow::powod_right_click() {
  if (trade::var_text(cx_, "has_status").find('O') != std::string::npos) close();
}

bool ResignationWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == powod_->viewport() && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    powod_right_click();
    // The right press is used up even when the window stays open.
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void register_resignation(Registry& r) {
  using A = std::vector<Value>&;
  // crm_esc (CRM record, minus an ODB record, or 0): modal.
  ui::add_window_class(r, "crm_esc", [](Context& cx, A a) -> QWidget* {
    if (!cx.session) return nullptr;
    // No argument opens a blank form, just as 0 does.
    return new ResignationWindow(cx, a.empty() ? 0 : a[0].number());
  });
  ui::add_window_procedure(r, "crm_esc");
}

}  // namespace qel::crm
