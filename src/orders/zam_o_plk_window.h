// zam_o_plk "Zamówienia - import z plików": the import of order lines from
// files into the caller's IMPT, modal, from zam_o_plk.ui; the work
// order_import.h's.
#pragma once
#include <memory>

#include "orders/order_import.h"
#include "platform/ui/window.h"

namespace Ui {
class ZamOPlk;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::orders {

class ZamOPlkWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamOPlkWindow(Context& cx, const std::string& tp, double ktr, int pust,
                QWidget* parent = nullptr);
  ~ZamOPlkWindow() override;
  OrderImport& work() { return m_; }
  ui::GridView* files() const { return files_; }
  ui::GridView* rows() const { return rows_; }
  Q_INVOKABLE void wczytaj();
  Q_INVOKABLE void akceptacja();

 private:
  void show_state();
  void set_patterns(const std::string& p);

  Context& cx_;
  OrderImport m_;
  std::unique_ptr<Ui::ZamOPlk> ui_;
  std::unique_ptr<ui::AliasGridSource> files_src_, rows_src_;
  ui::GridView* files_ = nullptr;
  ui::GridView* rows_ = nullptr;
};

void register_zam_o_plk(Registry& r);

}  // namespace qel::orders
