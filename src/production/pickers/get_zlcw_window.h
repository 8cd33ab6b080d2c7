// The current work orders picker get_zlcw, as the library's class (which
// znajdz_zlec opens) and as the positions window's window form: the work
// orders of ZLW in a grid, the current one in the edit area, a search by
// number text, "załóż nowe", "popraw" and "zapisz". OK, Enter or a double
// click answers in the picker variables; Esc and "Rezygnacja" give the
// caller back the answers it had, whatever the inner pickers wrote.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/value.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "shell/users/maly_form.h"

namespace Ui {
class GetZlcwWindow;
}
namespace qel {
class Context;
}

namespace qel::production {

class GetZlcwForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  enum class Mode { Browse, New, Correct };
  // `window`: the positions window's form ("Zlecenia", newest first, with
  // the contract column); otherwise the class, captioned by its opener.
  GetZlcwForm(Context& cx, bool window, QWidget* parent = nullptr);
  ~GetZlcwForm() override;

  ui::GridView* grid() const { return grid_; }
  Mode mode() const { return mode_; }

  Q_INVOKABLE void choose();
  Q_INVOKABLE void start_new();
  Q_INVOKABLE void correct();
  Q_INVOKABLE void save();
  Q_INVOKABLE void show_current();
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void main_order_typed();
  Q_INVOKABLE void pick_main_order();
  Q_INVOKABLE void pick_customer();
  Q_INVOKABLE void pick_ready_customer();
  Q_INVOKABLE void pick_contract();

  void done(int r) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void set_editable(bool on);
  void set_rekord(uint32_t rec);
  void show_customer();
  void show_main_order(double num);
  void end_in_browse();

  Context& cx_;
  bool window_;
  std::unique_ptr<Ui::GetZlcwWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  Mode mode_ = Mode::Browse;
  std::map<std::string, Value> caller_;  // the caller's picker answers
};

}  // namespace qel::production
