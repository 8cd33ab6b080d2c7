// The shared task dialog crm_new ("Zapisy CRM"), modal: one new task or
// event, or the correction of one, with the responsible person's day (list
// and time strip) and the client's open threads to close. The layout is
// task_entry_window.ui; the task is a TaskForm and its save save_task.
#pragma once
#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "crm/entry/task_form.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TaskEntryWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class OptionGroup;
}  // namespace qel::ui

namespace qel::crm {

class TimeStrip;

class TaskEntryWindow : public ui::Window {
  Q_OBJECT

 public:
  // stt "N" or "K"; ktr the client ("N") or the record ("K"); tp the predecessor.
  // `own`: the own CRM's dialog crm_qeln, its categories from CRM_KAT.
  TaskEntryWindow(Context& cx, const std::string& stt, double ktr, double tp, bool own = false,
                  QWidget* parent = nullptr);
  ~TaskEntryWindow() override;

  const TaskForm& form() const { return form_; }
  TimeStrip* strip() const { return strip_; }
  ui::OptionGroup* group(const char* name) const;

  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void preset(int days);
  Q_INVOKABLE void set_client(double code);
  Q_INVOKABLE void set_due_date(const QString& text);
  Q_INVOKABLE void get_prac();
  Q_INVOKABLE void get_ktnt();
  Q_INVOKABLE void get_kli();
  Q_INVOKABLE void get_knot();
  Q_INVOKABLE void get_poj();  // the test-drive schedule, then the vehicle from PJ
  Q_INVOKABLE void kalendarz();

 private:
  void build();
  void build_groups();
  void build_day();
  void build_threads();
  void connect_controls();
  void show_form();    // the form into the controls
  void take_form();    // the controls into the form
  void show_client();  // description, person, threads
  void show_threads();
  void refill_day();
  void end_label();
  void lost_visible();
  void responsible(bool me);

  Context& cx_;
  TaskForm form_;
  std::unique_ptr<Ui::TaskEntryWindow> ui_;
  ui::OptionGroup *dla_ = nullptr, *kat_ = nullptr, *prior_ = nullptr, *dot_ = nullptr,
                  *spos_ = nullptr;
  QCheckBox *ch_mnie_ = nullptr, *ch_dla_ = nullptr;
  QLineEdit* pole_prac_ = nullptr;
  QLabel* lbl_prac_ = nullptr;
  QPushButton* bt_prac_ = nullptr;
  std::unique_ptr<ui::AliasGridSource> day_src_;
  ui::GridView* day_grid_ = nullptr;
  TimeStrip* strip_ = nullptr;
  std::array<std::array<QLabel*, 5>, kThreadRows> thread_cells_{};
  std::array<QCheckBox*, kThreadRows> thread_ticks_{};
  void fill_subcategories();
  bool loading_ = false;
  bool own_ = false;
  std::vector<std::pair<int, std::string>> own_kats_;  // option n: own_kats_[n - 1]
};

void register_task_entry(Registry& r);

}  // namespace qel::crm
