// The calendar kalend ("Kalendarz"), modal: whole months of day tiles
// (shape_kal) with week numbers and the owner's working time; and the
// working-time dialog graf_dnia of one day, modal, that its right-click opens.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "crm/calendar/work_time.h"
#include "platform/core/date.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLineEdit;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::shell::services {
class CalendarTile;
struct CalendarForm;
}  // namespace qel::shell::services
namespace qel::ui {
class OptionGroup;
}

namespace qel::crm {

class CalendarWindow : public ui::Window {
  Q_OBJECT

 public:
  // dt, span in days, owner kind and code, return mode ("D" a click returns the date).
  CalendarWindow(Context& cx, Date dt, int span, const std::string& kind, double owner,
                 const std::string& mode, QWidget* parent = nullptr);
  ~CalendarWindow() override;

  const std::vector<std::pair<int, int>>& months() const { return months_; }
  const std::vector<shell::services::CalendarTile*>& tiles() const { return tiles_; }

 private:
  void build(Date dt);

  Context& cx_;
  std::shared_ptr<shell::services::CalendarForm> form_;
  std::vector<std::pair<int, int>> months_;
  std::vector<shell::services::CalendarTile*> tiles_;
};

class WorkTimeWindow : public ui::Window {
  Q_OBJECT

 public:
  WorkTimeWindow(Context& cx, Date day, const std::string& kind, double owner,
                 QWidget* parent = nullptr);
  const WorkTimeForm& form() const { return form_; }
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
  WorkTimeForm form_;
  ui::OptionGroup* kind_ = nullptr;
  QLineEdit *from_ = nullptr, *to_ = nullptr, *span_ = nullptr;
  std::array<QCheckBox*, 7> days_{};
};

void register_calendar(Registry& r);

}  // namespace qel::crm
