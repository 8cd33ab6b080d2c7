/*
 * Lets the user pick a category from a grid over HIB_DEK or add one, and hands the choice to the
 * caller in variables named glob_. Moving in the grid runs show_current, which copies the row into
 * the boxes; choose writes the variables and accepts the dialog. start_new opens the name boxes,
 * and save_new closes them again and appends through add_category, with the kind taken from the
 * variable tp.
 */
#include "legacy/category_picker_window.h"

#include <QGridLayout>
#include <QLabel>

#include "legacy/category_codes.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::legacy {

CategoryPickerForm::CategoryPickerForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent),
      cx_(cx),
      source_(std::make_unique<ui::AliasGridSource>(cx, "HIB_DEK")) {
  setObjectName("get_kat");
  set_escape_closes(true);
  auto* grid = new QGridLayout(this);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({source_->column("symbol", "Rodzaj", 50), source_->column("kod", "Kod", 60),
                      source_->column("nazwa", "Nazwa", 380),
                      source_->computed("RECNO()", "Poz.", 60)});
  grid_->setMinimumSize(600, 260);
  grid->addWidget(grid_, 0, 0, 1, 3);
  kod_ = new ui::TextBox(this);
  kod_->setObjectName("pole_kod");
  kod_->setReadOnly(true);
  kod_->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(new QLabel("Kod", this), 1, 0);
  grid->addWidget(kod_, 1, 1);
  // Four name boxes, though a category has a single name: only the first is filled from the table
  // and saved.
  for (int i = 0; i < 4; ++i) {
    names_[i] = new ui::TextBox(this);
    names_[i]->setObjectName(QString("pole_nazwa_%1").arg(i + 1));
    names_[i]->setReadOnly(true);
    grid->addWidget(names_[i], 2 + i, 0, 1, 2);
  }
  auto button = [&](const char* name, const char* caption, int row) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    grid->addWidget(b, row, 2);
    return b;
  };
  auto* ok = button("Command4", "OK", 1);
  auto* cancel = button("Command6", "Rezygnacja", 2);
  cancel->setFocusPolicy(Qt::NoFocus);
  new_ = button("bt_new", "załóż nową", 3);
  save_ = button("bt_save", "zapisz", 4);
  save_->setEnabled(false);
  // Boxes without a role.
  auto* pk = new ui::TextBox(this);
  pk->setObjectName("pk");
  pk->hide();
  auto* text5 = new ui::TextBox(this);
  text5->setObjectName("Text5");
  grid->addWidget(text5, 6, 2);
  connect(grid_, &ui::GridView::row_changed, this, [this] { show_current(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { choose(); });
  connect(ok, &QPushButton::clicked, this, [this] { choose(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(new_, &QPushButton::clicked, this, [this] { start_new(); });
  connect(save_, &QPushButton::clicked, this, [this] { save_new(); });
  set_front_control(grid_);
  // Fills the boxes for the first display, without waiting for a row change.
  show_current();
}

// Blanks the boxes when the table is closed or stands past its last row, as it does when empty.
void CategoryPickerForm::show_current() {
  store::Session& s = *cx_.session;
  const bool on_row = trade::is_open(s, "HIB_DEK") && !s.eof("HIB_DEK");
  kod_->set_value(on_row ? trade::int_text(trade::num(s, "HIB_DEK", "kod")) : std::string());
  names_[0]->set_value(on_row ? text::rtrim(trade::txt(s, "HIB_DEK", "nazwa")) : std::string());
  for (int i = 1; i < 4; ++i) names_[i]->set_value("");
}

// Without a current row nothing is set and the window stays open.
void CategoryPickerForm::choose() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "HIB_DEK") || s.eof("HIB_DEK")) return;
  cx_.vars->set("glob_odb", Value(trade::num(s, "HIB_DEK", "kod"), 0));
  cx_.vars->set("glob_nazwa_1", Value(text::rtrim(trade::txt(s, "HIB_DEK", "nazwa"))));
  // A category has none of these details, so they are cleared; values from an earlier choice would
  // otherwise stay beside the new code.
  for (const char* n : {"glob_nazwa_2", "glob_nazwa_3", "glob_nazwa_4", "glob_nip", "glob_forma"})
    cx_.vars->set(n, Value(""));
  for (const char* n : {"glob_plt", "glob_termin", "glob_rabat"}) cx_.vars->set(n, Value(0));
  accept();
}

void CategoryPickerForm::set_editable(bool on) {
  for (ui::TextBox* b : names_) b->setReadOnly(!on);
}

// The code shows 0 until save_new has found a real one. The two buttons swap, so a second start is
// not possible before the save.
void CategoryPickerForm::start_new() {
  set_editable(true);
  kod_->set_value("0");
  for (ui::TextBox* b : names_) b->set_value("");
  save_->setEnabled(true);
  new_->setEnabled(false);
  names_[0]->setFocus();
}

// Whatever the outcome, the boxes are locked and the buttons return to their first state.
void CategoryPickerForm::save_new() {
  set_editable(false);
  const std::string name = text::alltrim(names_[0]->value());
  // A name of blanks only counts as missing, and the boxes go back to the current row.
  if (name.empty()) {
    cx_.dialogs->tell("Nie założyłem, za mało danych", "Ble...");
    show_current();
  } else if (auto code = add_category(cx_, vars::var_text(cx_, "tp"), name)) {
    // The grid is read again to take in the appended row; the code box then gets the number
    // add_category returned.
    grid_->refresh();
    grid_->show_current();
    kod_->set_value(std::to_string(*code));
  } else if (!free_category_code(cx_, vars::var_text(cx_, "tp"))) {
    // Reached when the append gave no code and a second search finds none free either.
    cx_.dialogs->tell("Wszystkie kody tego rodzaju są zajęte - nie założyłem nowej kategorii",
                      "Ble...");
    show_current();
  }
  grid_->setFocus();
  new_->setEnabled(true);
  save_->setEnabled(false);
}

}  // namespace qel::legacy
