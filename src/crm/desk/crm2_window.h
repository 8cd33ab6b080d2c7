// The CRM window crm2 ("Relacje z klientami"), modeless under crm_obj: the
// tasks of CRM in one list, the detail panel of the current task, the
// actions that move it and the view buttons of the filtered lists. The
// layout is crm2_window.ui; the work is CrmDesk's.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "crm/desk/crm_desk.h"
#include "platform/ui/window.h"

class QPushButton;
namespace Ui {
class Crm2Window;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class Crm2Window : public ui::Window {
  Q_OBJECT

 public:
  Crm2Window(Context& cx, Date day, QWidget* parent = nullptr);
  ~Crm2Window() override;

  CrmDesk& desk() { return desk_; }
  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void redraw();  // the list drawn again and the panel refreshed
  Q_INVOKABLE void refresh_panel();
  Q_INVOKABLE void calosc();
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void zrealizowano();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void skasuj();
  Q_INVOKABLE void nowe();
  Q_INVOKABLE void get_kli();
  Q_INVOKABLE void szczegoly();  // the details dialog of the current task
  Q_INVOKABLE void zamknij();

 protected:
  // Coming back to the window (the menu's opening of it, a dialog closed) draws the list again.
  void activated() override;

 private:
  void build();
  void connect_controls();
  void views();
  QPushButton* button(const char* name) const;
  // The task dialog of this installation: crm_new for the shared CRM, crm_qeln for the own.
  std::string task_dialog(bool new_task) const;
  void after_dialog(uint32_t rec);

  Context& cx_;
  CrmDesk desk_;
  std::unique_ptr<Ui::Crm2Window> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  // The rows' texts, read once per record until the next redraw.
  std::map<int64_t, std::array<std::string, kColumns>> rows_;
  bool in_dialog_ = false;
};

// crm2 (day): opens the window under crm_obj, or brings the open one forward.
Value open_crm2(Context& cx, Date day);

}  // namespace qel::crm
