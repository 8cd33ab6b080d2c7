// new_poj ("Nowy pojazd"): a customer's new vehicle for the car service,
// opened modally under poj_obj by the card's vehicles page with the
// customer code and a name text. The VIN is checked against the vehicle
// file once it has 17 characters and again at "Zapisz".
#pragma once
#include <string>

#include "platform/ui/window.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class NewVehicleWindow : public ui::Window {
  Q_OBJECT

 public:
  NewVehicleWindow(Context& cx, double customer, const std::string& name,
                   QWidget* parent = nullptr);

  QComboBox* classes() const { return klasa_; }
  QLabel* counter() const { return licznik_; }
  bool saved() const { return saved_; }

  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void rezygnacja();
  // The VIN as the user changed it: the counter and the check against the file.
  void vin_changed();

 private:
  Context& cx_;
  double customer_;
  bool saved_ = false;
  QComboBox* klasa_ = nullptr;
  QLabel* licznik_ = nullptr;
};

void register_new_poj(Registry& r);

}  // namespace qel::contractors
