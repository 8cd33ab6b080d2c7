#include "shell/services/calendar_tile.h"

#include <QMouseEvent>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"

namespace qel::shell::services {

CalendarTile::CalendarTile(Context& cx, std::shared_ptr<CalendarForm> form, std::string comment,
                           QWidget* parent)
    : QFrame(parent), cx_(cx), form_(std::move(form)), comment_(std::move(comment)) {
  setObjectName("shape_kal");
  setFrameShape(QFrame::Box);
}

Date CalendarTile::day() const {
  return text::ctod(text::left(comment_, 10)).value_or(Date());
}

bool CalendarTile::call(const char* procedure, std::vector<Value> args) {
  const Procedure* p = cx_.registry().find(procedure);
  if (!p) {
    cx_.errors().raise(err::kUnknownFunction, error_text(err::kUnknownFunction), procedure,
                       "shape_kal");
    return false;
  }
  (*p)(cx_, args);
  return true;
}

void CalendarTile::click() {
  const Date d = day();
  if (form_->pole_zwrot != "D") {
    if (cx_.windows) cx_.windows->close("crs_obj");
    const Value prac = cx_.vars ? cx_.vars->get("has_prac") : Value();
    call("crm_old", {Value(d), prac});
  } else if (form_->close) {
    form_->close();
  }
  if (cx_.vars) cx_.vars->set("glob_data", Value(d));
}

void CalendarTile::right_click() {
  call("graf_dnia", {Value(day()), Value(form_->pole_typ), Value(form_->pole_kto, 0)});
  if (form_->close) form_->close();
}

void CalendarTile::dbl_click() {
  if (cx_.vars) cx_.vars->set("glob_data", Value(day()));
  if (form_->close) form_->close();
}

void CalendarTile::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) click();
  QFrame::mouseReleaseEvent(e);
}

void CalendarTile::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) right_click();
  QFrame::mousePressEvent(e);
}

void CalendarTile::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) dbl_click();
  QFrame::mouseDoubleClickEvent(e);
}

}  // namespace qel::shell::services
