// zam_eksp "Eksport zamówienia": one supplier order exported for its
// supplier and mailed, modal, built in code; the work
// supplier_order_export.h's and order_mail.h's.
#pragma once
#include "orders/supplier_order_export.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::orders {

class ZamEkspWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamEkspWindow(Context& cx, double dostawca, const std::string& priorytet,
                QWidget* parent = nullptr);
  const ExportChoice& choice() const { return c_; }
  Q_INVOKABLE void wykonaj();
  Q_INVOKABLE void przygotuj_email();
  // "zmień" / "zapisz" of the settings.
  Q_INVOKABLE void zmien();

 private:
  void show_settings();
  void enable_by_format();
  void show_choice();

  Context& cx_;
  ExportChoice c_;
  std::string file_;  // the file of the last export, in plz_pth
};

void register_zam_eksp(Registry& r);

}  // namespace qel::orders
