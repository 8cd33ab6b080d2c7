// zam_czm "ZAPOTRZEBOWANIA NA CZĘŚCI ZGŁOSZONE PRZEZ SERWIS": the car-service
// system's part requests, modeless under zmc_obj, from zam_czm.ui; the work
// part_requests.h's.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"

namespace Ui {
class ZamCzm;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui

namespace qel::orders {

class ZamCzmWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ZamCzmWindow(Context& cx, QWidget* parent = nullptr);
  ~ZamCzmWindow() override;
  ui::GridView* waiting() const { return grid_o_; }
  ui::GridView* lower() const { return grid_r_; }
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void zrealizuj();
  Q_INVOKABLE void komentarz();
  Q_INVOKABLE void odswiez();
  // "Wydrukuj" of a list; to `pdf` instead of the printer when named.
  bool drukuj(bool lower, const std::string& pdf = {});
  // The timer's look at the folder.
  void tick();

 private:
  void reload();
  void show_text(bool lower);
  void enable();

  Context& cx_;
  std::unique_ptr<Ui::ZamCzm> ui_;
  std::unique_ptr<ui::AliasGridSource> src_o_, src_r_;
  ui::GridView* grid_o_ = nullptr;
  ui::GridView* grid_r_ = nullptr;
  std::unique_ptr<ui::ClockTimer> timer_;
  bool done_ = false;  // the lower list shows the done requests
  int listed_ = 0;
};

void register_zam_czm(Registry& r);

}  // namespace qel::orders
