// The maker's operation catalogue dod_usl_mb ("KATALOG MB"): modal, without
// a close box; "OK" or a double click hands the operation back in tmp_mb_*,
// "Rezygnacja" leaves them, the filter button shows timed operations only.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::service {

class DodUslMbWindow : public ui::Window {
  Q_OBJECT

 public:
  DodUslMbWindow(Context& cx, std::string group, const std::string& model);
  ~DodUslMbWindow() override;

  ui::GridView* grid() const { return grid_; }
  void bt_ok();
  void bt_filtr();
  void show_row();

 private:
  Context& cx_;
  std::string group_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
  QLineEdit* kod_ = nullptr;
  QPlainTextEdit* opis_ = nullptr;
  QLineEdit* czas_ = nullptr;
  QPushButton* filtr_ = nullptr;
};

void register_dod_usl_mb(Registry& r);

}  // namespace qel::service
