/*
 * Builds the entry form for a vehicle and turns what is typed into a NewVehicle. Each change of
 * the VIN box runs vin_changed, which updates the counter and looks a full VIN up in the file.
 * zapisz reads the boxes, calls save_vehicle and, by its result, closes the window or keeps it
 * open for correction. The boxes are reached again through box() by object name, so a name set in
 * the constructor must stay the same as the one asked for later.
 */
#include "contractors/card/new_vehicle_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "contractors/card/new_vehicle.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// Caption and the letter that goes to the field rodzaj; the order here is the order of the buttons
// from left to right.
constexpr std::pair<const char*, const char*> kKinds[] = {
    {"osobowy", "O"}, {"ciężarowy", "C"}, {"dostawczy", "D"}, {"motocykl", "M"}, {"inne", "I"}};

}  // namespace

NewVehicleWindow::NewVehicleWindow(Context& cx, double customer, const std::string& name,
                                   QWidget* parent)
    : ui::Window(parent), cx_(cx), customer_(customer) {
  setObjectName("new_poj");
  setWindowTitle("Nowy pojazd");
  auto* lay = new QGridLayout(this);
  auto* who =
      new QLabel(QString::fromStdString("(" + trade::int_text(customer) + ") - " + name), this);
  who->setObjectName("lbl_klient");
  lay->addWidget(who, 0, 0, 1, 4);
  int row = 1;
  // Takes row by reference and moves it on by one, so the order of the calls is the order of the
  // boxes on the form.
  auto add_box = [&](const char* obj, const char* label, int width, bool upper) {
    lay->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    auto* b = new ui::TextBox(this);
    b->setObjectName(obj);
    b->set_width_chars(width);
    b->set_upper(upper);
    lay->addWidget(b, row++, 1);
    return b;
  };
  add_box("pole_marka", "Marka", 30, false);
  add_box("pole_model", "Model", 30, false);
  add_box("pole_wersja", "Wersja", 30, false);
  ui::TextBox* vin = add_box("pole_vin", "Num.VIN", 20, true);
  licznik_ = new QLabel("0", this);
  licznik_->setObjectName("lbl_licznik");
  // add_box has already moved row on, so row - 1 is the line of the VIN box.
  lay->addWidget(licznik_, row - 1, 2);
  add_box("pole_nr_rej", "Num.rejestrac.", 30, true);
  auto* kinds = new QButtonGroup(this);
  auto* kind_box = new ui::TextBox(this);
  kind_box->setObjectName("pole_rodzaj");
  kind_box->setReadOnly(true);
  // Set by hand because each button is checked before its toggled signal is connected, so checking
  // "osobowy" below does not reach this box.
  kind_box->set_value("O");
  int col = 0;
  for (const auto& [caption, letter] : kKinds) {
    auto* op = new QRadioButton(QString::fromUtf8(caption), this);
    op->setObjectName(QString("op_") + letter);
    op->setChecked(std::string(letter) == "O");
    kinds->addButton(op);
    lay->addWidget(op, row, col++);
    // toggled also fires for the button being switched off; acting on that one would put the old
    // letter back or leave it to the order of the signals.
    connect(op, &QRadioButton::toggled, this, [kind_box, l = letter](bool on) {
      if (on) kind_box->set_value(l);
    });
  }
  // After the loop col is 5, which puts the box to the right of the five buttons.
  lay->addWidget(kind_box, row++, col);
  lay->addWidget(new QLabel("Klasa:", this), row, 0);
  klasa_ = new QComboBox(this);
  klasa_->setObjectName("pole_klasa");
  // A class missing from the list may be typed in, up to three characters.
  klasa_->setEditable(true);
  klasa_->lineEdit()->setMaxLength(3);
  for (const std::string& k : vehicle_classes(cx_)) klasa_->addItem(QString::fromStdString(k));
  // Adding items makes the first one current, so the choice is cleared to leave the class blank
  // until the user gives one.
  klasa_->setCurrentIndex(-1);
  // textEdited fires for the user's edits but not for setText, so the change to capitals does not
  // call itself again.
  connect(klasa_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { klasa_->lineEdit()->setText(t.toUpper()); });
  lay->addWidget(klasa_, row++, 1);
  auto* zap = new QPushButton("Zapisz", this);
  zap->setObjectName("bt_zapisz");
  auto* rez = new QPushButton("Rezygnacja", this);
  rez->setObjectName("bt_rezygnacja");
  lay->addWidget(zap, row, 0);
  lay->addWidget(rez, row, 1);
  connect(zap, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(rez, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(vin, &QLineEdit::textChanged, this, [this] { vin_changed(); });
  set_escape([this] { rezygnacja(); });
  set_front_control(box("pole_marka"));
}

void NewVehicleWindow::vin_changed() {
  ui::TextBox* vin = box("pole_vin");
  const int n = vin_length(vin->value());
  // 16 characters show "16" and 18 show "18"; the counter goes blank at exactly 17.
  licznik_->setText(n == 17 ? "" : QString::number(n));
  // A shorter VIN stored in the file must not block typing a longer one.
  if (n != 17) return;
  if (const auto taken = vin_taken(cx_, vin->value())) {
    if (cx_.dialogs) cx_.dialogs->tell(*taken, "Nic z tego...");
    // The emptied box has length 0, so if this change calls the method again, that call ends at
    // the test for 17.
    vin->set_value("");
    licznik_->setText("0");
  }
}

void NewVehicleWindow::zapisz() {
  NewVehicle v;
  v.customer = customer_;
  v.marka = box("pole_marka")->value();
  v.model = box("pole_model")->value();
  v.wersja = box("pole_wersja")->value();
  // save_vehicle ignores outer blanks in its checks but stores the VIN as it gets it, so they are
  // removed here.
  v.vin = text::alltrim(box("pole_vin")->value());
  v.nr_rej = box("pole_nr_rej")->value();
  v.rodzaj = box("pole_rodzaj")->value();
  v.klasa = text::left(text::alltrim(klasa_->currentText().toStdString()), 3);
  switch (save_vehicle(cx_, v)) {
    case VehicleSave::Saved:
      // Set before accept(), so saved() already answers true when the modal call returns.
      saved_ = true;
      accept();
      return;
    case VehicleSave::BadVin:
      if (cx_.dialogs)
        cx_.dialogs->tell("Numer VIN powinien mieć dokładnie 17 znaków...", "Nic z tego...", 4);
      box("pole_vin")->setFocus(Qt::OtherFocusReason);
      return;
    case VehicleSave::NoMakeModel:
      if (cx_.dialogs)
        cx_.dialogs->tell("Trzeba określić przynajmniej markę i model pojazdu...", "Nic z tego...",
                          4);
      box("pole_marka")->setFocus(Qt::OtherFocusReason);
      return;
    case VehicleSave::TakenVin:
      vin_changed();  // tells which vehicle has it and empties the VIN
      return;
    case VehicleSave::Failed:
      return;
  }
}

void NewVehicleWindow::rezygnacja() {
  reject();
}

void register_new_poj(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "new_poj", [](Context& cx, A a) -> QWidget* {
    return new NewVehicleWindow(cx, Args(a).number(0), Args(a).text(1));
  });
  r.add("new_poj", [](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(true);  // nothing is done at its opening
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    NewVehicleWindow w(cx, Args(a).number(0), Args(a).text(1));
    // Entered before exec_modal, so the window can be found as poj_obj while it is open.
    cx.windows->put("poj_obj", &w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
