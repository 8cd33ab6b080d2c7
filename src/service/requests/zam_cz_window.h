// zam_cz "Zapotrzebowanie na obsługę serwisową": a vehicle's service request
// written as a request file, with the counters of the request folder and
// the list of requests in work or done. Modeless; "Rezygnacja" closes it.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/requests/request_desk.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui

class QLabel;
class QPlainTextEdit;

namespace qel::service {

class ZamCzWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamCzWindow(Context& cx, double vud, double yop);
  ~ZamCzWindow() override;

  RequestDesk& desk() { return desk_; }
  ui::GridView* grid() const { return grid_; }
  void bt_wyslij();
  void bt_odswiez();
  void bt_zakres();
  void show_counters();
  void show_hint();

 private:
  void show_list();
  void set_urgency(Urgency u);

  Context& cx_;
  RequestDesk desk_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
  QPlainTextEdit* tekst_ = nullptr;
  QPlainTextEdit* plik_ = nullptr;
  QLabel* typ_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* counters_[4] = {};
  QPushButton* odswiez_ = nullptr;
  QPushButton* zakres_ = nullptr;
  QPushButton* wyslij_ = nullptr;
  ui::ClockTimer* count_timer_ = nullptr;
  ui::ClockTimer* hint_timer_ = nullptr;
};

void register_zam_cz(Registry& r);

}  // namespace qel::service
