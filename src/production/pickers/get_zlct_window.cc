/*
 * Lets the user pick or add a record of the ZLT work area: the grid moves the record, and both the
 * fields and the answer are read from wherever ZLT then stands. show_current copies that record
 * into the boxes, while choose hands it to write_choice and accepts. start_new opens the boxes for
 * typing; save_new locks them again and passes their text to save_main_order. Both show_current
 * and choose treat a closed ZLT, or one at its end, as having no row.
 */
#include "production/pickers/get_zlct_window.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "production/pickers/work_order_records.h"
#include "trade/trade_env.h"

namespace qel::production {

GetZlctForm::GetZlctForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent, {.title_bar = true, .close_box = true, .always_on_top = true}),
      cx_(cx),
      source_(std::make_unique<ui::AliasGridSource>(cx, "ZLT")) {
  setObjectName("get_zlct");
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({source_->column("zlec_zemb", "Zlecenie", 70),
                      source_->column("z_dnia", "z dnia", 70), source_->column("opis", "opis", 120),
                      source_->column("num_ewid", "ID.", 60),
                      source_->column("umowa", "umowa", 120)});
  grid_->setMinimumSize(480, 220);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lay->addWidget(grid_, 0, 0, 1, 4);
  // Places one read-only box with its caption in the given column and the box in the next: "Numer"
  // at column 0 has its box in column 1, "z dnia" at column 2 has its box in column 3. A null
  // caption adds no label, and zero chars leaves the box's width alone.
  auto box = [&](const char* name, const char* caption, int row, int col, int chars) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(name);
    b->setReadOnly(true);
    if (chars) b->set_width_chars(chars);
    if (caption) lay->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
    lay->addWidget(b, row, col + 1);
    return b;
  };
  kod_ = box("pole_kod", nullptr, 1, 0, 0);
  kod_->setFocusPolicy(Qt::NoFocus);
  numer_ = box("pole_numer", "Numer", 2, 0, 10);
  z_dnia_ = box("pole_z_dnia", "z dnia", 2, 2, 10);
  data_ = box("pole_data", "Data", 3, 0, 10);
  opis_ = box("pole_opis", "Opis", 4, 0, 40);
  umowa_ = box("pole_umowa", "Umowa", 5, 0, 40);
  auto button = [&](const char* name, const char* caption, int row) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    lay->addWidget(b, row, 3);
    return b;
  };
  auto* ok = button("Command4", "OK", 3);
  auto* cancel = button("Command6", "Rezygnacja", 4);
  cancel->setFocusPolicy(Qt::NoFocus);
  new_ = button("bt_new", "załóż nowe", 5);
  save_ = button("bt_save", "zapisz", 6);
  save_->setEnabled(false);
  connect(grid_, &ui::GridView::row_changed, this, [this] { show_current(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { choose(); });
  connect(ok, &QPushButton::clicked, this, [this] { choose(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(new_, &QPushButton::clicked, this, [this] { start_new(); });
  connect(save_, &QPushButton::clicked, this, [this] { save_new(); });
  set_front_control(grid_);
  store::Session& s = *cx_.session;
  if (trade::is_open(s, "ZLT")) s.go_top("ZLT");
  grid_->refresh();
  grid_->show_current();
  // The fields are filled directly here, so the first row shows in them whether or not the grid
  // reports it as a row change.
  show_current();
}

GetZlctForm::~GetZlctForm() {
  store::Session& s = *cx_.session;
  // ZLW need not be open, and then nothing is touched; when it is, it also becomes the selected
  // area.
  if (store::WorkArea* zlw = s.area("ZLW")) {
    s.select("ZLW");
    s.set_order(*zlw, 1);
  }
}

void GetZlctForm::show_current() {
  store::Session& s = *cx_.session;
  const bool on_row = trade::is_open(s, "ZLT") && !s.eof("ZLT");
  if (!on_row) {
    kod_->set_value("0");
    for (ui::TextBox* b : {numer_, z_dnia_, data_, opis_}) b->set_value("");
    return;
  }
  // A field that holds no date is passed on as an empty Date.
  auto date = [&](const char* f) {
    const Value v = trade::val(s, "ZLT", f);
    return date_box_text(v.is_date() ? v.date() : Date());
  };
  kod_->set_value(trade::int_text(trade::num(s, "ZLT", "num_ewid")));
  numer_->set_value(text::rtrim(trade::txt(s, "ZLT", "zlec_zemb")));
  data_->set_value(date("data"));
  opis_->set_value(text::rtrim(trade::txt(s, "ZLT", "opis")));
  z_dnia_->set_value(date("z_dnia"));
  umowa_->set_value(text::rtrim(trade::txt(s, "ZLT", "umowa")));
}

void GetZlctForm::choose() {
  store::Session& s = *cx_.session;
  const bool on_row = trade::is_open(s, "ZLT") && !s.eof("ZLT");
  const Value d = on_row ? trade::val(s, "ZLT", "data") : Value();
  // The answer comes from the record, not from the boxes, so text typed for a new order and not
  // yet saved is no part of it. Without a row the answer is 0 with an empty text and date, and the
  // form still accepts.
  write_choice(cx_, on_row ? trade::num(s, "ZLT", "num_ewid") : 0,
               on_row ? trade::txt(s, "ZLT", "zlec_zemb") : std::string(),
               d.is_date() ? d.date() : Date());
  accept();
}

void GetZlctForm::set_editable(bool on) {
  // kod_ is left out, since the entry number is not typed by the user.
  for (ui::TextBox* b : {numer_, z_dnia_, data_, opis_, umowa_}) b->setReadOnly(!on);
}

void GetZlctForm::start_new() {
  set_editable(true);
  const std::string today = date_box_text(cx_.clock().today());
  kod_->set_value("0");
  for (ui::TextBox* b : {numer_, opis_, umowa_}) b->set_value("");
  z_dnia_->set_value(today);
  data_->set_value(today);
  // The two buttons are switched against each other, so an entry in progress cannot be started
  // over and saving is offered only after start_new.
  save_->setEnabled(true);
  new_->setEnabled(false);
  numer_->setFocus();
}

void GetZlctForm::save_new() {
  set_editable(false);
  MainOrderForm f;
  f.zlec_zemb = numer_->value();
  f.z_dnia = date_box_value(z_dnia_->value());
  f.data = date_box_value(data_->value());
  f.opis = opis_->value();
  f.umowa = umowa_->value();
  const MainOrderSave r = save_main_order(cx_, f);
  // Number 0 means that nothing was stored, and show_current then replaces the typed text with the
  // current record. After a successful save the grid is reread before the fields are.
  if (r.num_ewid == 0) {
    cx_.dialogs->tell(r.used_up ? kNumbersUsedUp : "Nie założyłem, za mało danych", ":)");
    show_current();
  } else {
    grid_->refresh();
    grid_->show_current();
    show_current();
  }
  grid_->setFocus();
  new_->setEnabled(true);
  save_->setEnabled(false);
}

}  // namespace qel::production
