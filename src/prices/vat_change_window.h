// vat_zmien: changes one VAT rate to another over goods and services; the
// work is vat_rates'.
#pragma once
#include <QCheckBox>

#include "platform/ui/window.h"
#include "prices/list_options.h"

class QProgressBar;

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class TextBox;
}  // namespace qel::ui

namespace qel::prices {

class VatChangeWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit VatChangeWindow(Context& cx, QWidget* parent = nullptr);
  Q_INVOKABLE void wykonaj();
  QCheckBox* towary = nullptr;
  QCheckBox* uslugi = nullptr;
  ui::TextBox* z_stawki = nullptr;
  ui::TextBox* na_stawke = nullptr;

 private:
  Context& cx_;
  QProgressBar* bar_ = nullptr;
};

}  // namespace qel::prices
