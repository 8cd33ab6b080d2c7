/*
 * Shows the labour rates in one row of widgets per rate code, plus one default box per order type,
 * and works in two modes. Outside editing the code buttons are live and choosing one stores code
 * and rate in glob_st_k and glob_st_w. While editing the boxes are open and the code buttons are
 * off. Saving gathers the boxes through form(), stores them, reads the table back and leaves the
 * mode; set_editing is the one place that switches the widgets.
 */
#include "service/workshop/stw_cen_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/vars/context_vars.h"
#include "ui_stw_cen_window.h"

namespace qel::service {

namespace {

// Widget names end in their code: prefix "pole_w" and code '0' give "pole_w0".
QString code_name(const char* prefix, char code) {
  return QString::fromLatin1(prefix) + QChar::fromLatin1(code);
}

// Two decimals without padding: 85.5 gives "85.50".
QString rate_text(double v) {
  return QString::fromStdString(text::alltrim(text::str(v, 7, 2)));
}

}  // namespace

StwCenWindow::StwCenWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::StwCenWindow>()) {
  ui_->setupUi(this);
  setObjectName("stw_cen");
  // The form must hold a pole_w, pole_n and bt_ widget for each code, as the found pointers are
  // used untested.
  for (int i = 0; i < kRateCodes; ++i) {
    const char code = rate_code(i);
    auto* rate = findChild<QLineEdit*>(code_name("pole_w", code));
    ui::number_box(rate, 7, 2, false);
    findChild<ui::TextBox*>(code_name("pole_n", code))->set_width_chars(40);
    connect(findChild<QPushButton*>(code_name("bt_", code)), &QPushButton::clicked, this,
            [this, code] { bt_code(code); });
  }
  for (char t : kRateOrderTypes) {
    // Order types are capitals but widget names are lower case, so 'P' is looked up as "pole_zp".
    auto* d = findChild<ui::TextBox*>(code_name("pole_z", static_cast<char>(std::tolower(t))));
    d->set_width_chars(1);
    d->set_upper(true);
  }
  connect(ui_->bt_edytuj, &QPushButton::clicked, this, [this] { bt_edytuj(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  show_table(read_rates(cx_));
  set_editing(false);
  set_front_control(ui_->bt_0);
}

// Kept out of the header, where Ui::StwCenWindow is still an incomplete type.
StwCenWindow::~StwCenWindow() = default;

// Rows find their boxes by their own code, while defaults go by position: t.defaults[i] belongs to
// kRateOrderTypes[i]. form() reads them back in the same order.
void StwCenWindow::show_table(const RateTable& t) {
  for (const RateRow& r : t.rows) {
    findChild<QLineEdit*>(code_name("pole_w", r.code))->setText(rate_text(r.rate));
    findChild<QLineEdit*>(code_name("pole_n", r.code))->setText(QString::fromStdString(r.opis));
  }
  for (size_t i = 0; i < kRateOrderTypes.size(); ++i)
    findChild<QLineEdit*>(code_name("pole_z", static_cast<char>(std::tolower(kRateOrderTypes[i]))))
        ->setText(QString::fromStdString(t.defaults[i]));
}

// Code buttons are live only when the boxes are locked, so a half-typed rate cannot be handed
// back.
void StwCenWindow::set_editing(bool on) {
  editing_ = on;
  for (int i = 0; i < kRateCodes; ++i) {
    const char code = rate_code(i);
    findChild<QLineEdit*>(code_name("pole_w", code))->setReadOnly(!on);
    findChild<QLineEdit*>(code_name("pole_n", code))->setReadOnly(!on);
    findChild<QPushButton*>(code_name("bt_", code))->setEnabled(!on);
  }
  // The default of paid orders is kept on the car-service side only.
  for (char t : kRateOrderTypes)
    findChild<QLineEdit*>(code_name("pole_z", static_cast<char>(std::tolower(t))))
        ->setReadOnly(!on || t == 'P');
  ui_->bt_zapisz->setEnabled(on);
  ui_->bt_edytuj->setEnabled(!on && may_edit_rates(cx_));
}

// Reads what is typed, saved or not, with the rows in rate_code order.
RateTable StwCenWindow::form() const {
  RateTable t;
  for (int i = 0; i < kRateCodes; ++i) {
    RateRow& r = t.rows[i];
    r.code = rate_code(i);
    r.rate = ui::typed_number(findChild<QLineEdit*>(code_name("pole_w", r.code)));
    r.opis = findChild<QLineEdit*>(code_name("pole_n", r.code))->text().toStdString();
  }
  for (size_t i = 0; i < kRateOrderTypes.size(); ++i)
    t.defaults[i] = findChild<QLineEdit*>(
                        code_name("pole_z", static_cast<char>(std::tolower(kRateOrderTypes[i]))))
                        ->text()
                        .toStdString();
  return t;
}

void StwCenWindow::bt_code(char code) {
  if (editing_) return;
  vars::set_var(cx_, "glob_st_k", Value(std::string(1, code)));
  // The rate comes from the box; outside editing that is the text show_table put there, rounded to
  // two decimals.
  vars::set_var(cx_, "glob_st_w",
                Value(ui::typed_number(findChild<QLineEdit*>(code_name("pole_w", code))), 2));
  close();
}

void StwCenWindow::bt_edytuj() {
  // The right to edit is asked again here, since the method can be called without the button.
  if (editing_ || !may_edit_rates(cx_)) return;
  set_editing(true);
}

void StwCenWindow::bt_zapisz() {
  if (!editing_) return;
  save_rates(cx_, form());
  // Read back so the boxes show the table as stored, not as typed.
  show_table(read_rates(cx_));
  set_editing(false);
}

void register_stw_cen(Registry& r) {
  ui::add_window_class(r, "stw_cen", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new StwCenWindow(cx);
  });
  r.add("stw_cen", [](Context& cx, std::vector<Value>& a) {
    // The plain name opens the window through its class entry, or returns false when there is
    // none.
    const Procedure* c = cx.registry().find(ui::class_entry("stw_cen"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
