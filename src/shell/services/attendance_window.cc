#include "shell/services/attendance_window.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <memory>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/array.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/lib/alias_rows.h"
#include "shell/services/attendance.h"
#include "ui_attendance_window.h"

namespace qel::shell::services {
namespace {

constexpr int kClockMs = 250;
constexpr int kListMs = 20000;
constexpr int kCloseMs = 100000;
constexpr int kInfoMs = 2000;
constexpr int kRefusalMs = 5000;

QColor colour_of(double rgb) {
  const auto n = static_cast<long>(rgb);
  return QColor(static_cast<int>(n % 256), static_cast<int>(n / 256 % 256),
                static_cast<int>(n / 65536 % 256));
}

// The ordinary login (registered by the shell); true when somebody logged in.
bool run_login(Context& cx) {
  if (const Procedure* login = cx.registry().find("get_user")) {
    std::vector<Value> args;
    (*login)(cx, args);
  }
  return !(vars::var_trimmed(cx, "has_imie").empty() &&
           vars::var_trimmed(cx, "has_nazwisko").empty());
}

// The read-only view of LOB that admin_opc opens.
class LobView : public ui::Window {
 public:
  explicit LobView(Context& cx, QWidget* parent = nullptr)
      : ui::Window(parent), rows_(std::make_unique<lib::AliasRows>(*cx.session, "LOB")) {
    setObjectName("lob_view");
    setWindowTitle("LOB");
    set_escape_closes(true);
    set_release_on_close(true);
    auto* lay = new QVBoxLayout(this);
    grid_ = new ui::GridView(*rows_, this);
    grid_->setObjectName("grid_lob");
    grid_->set_columns({{"Column1", "user", "user", {}, {}, 60},
                        {"Column2", "time_rej", "time_rej", {}, {}, 160},
                        {"Column3", "dir", "dir", {}, {}, 40}});
    lay->addWidget(grid_);
    const int64_t n = rows_->row_count();
    grid_->go_to_row(n > 10 ? n - 11 : 0);
    resize(360, 400);
  }
  ui::GridView& grid() { return *grid_; }

 private:
  std::unique_ptr<lib::AliasRows> rows_;
  ui::GridView* grid_;
};

}  // namespace

AttendanceWindow::AttendanceWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, ui::WindowStyle{true, false, false, false}),
      cx_(cx),
      ui_(std::make_unique<Ui::AttendanceWindow>()) {
  ui_->setupUi(this);
  set_release_on_close(true);
  date_ = ui_->lab_data;
  clock_ = ui_->lab_czas;
  list_ = ui_->lista_ob;
  info_ = ui_->pole_info;
  in_ = ui_->bt_wejscie;
  out_ = ui_->bt_wyjscie;
  close_ = ui_->bt_zamknij;
  QFont big = clock_->font();
  big.setPointSize(big.pointSize() * 2);
  clock_->setFont(big);
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  if (cx.vars && cx.vars->get("std_bcol").is_number()) {
    QPalette p = list_->palette();
    p.setColor(QPalette::Base, colour_of(cx.vars->get("std_bcol").number()));
    list_->setPalette(p);
  }

  t_clock_ = new ui::ClockTimer(cx.clock(), 0, this);
  t_list_ = new ui::ClockTimer(cx.clock(), 0, this);
  t_close_ = new ui::ClockTimer(cx.clock(), 0, this);
  t_info_ = new ui::ClockTimer(cx.clock(), kInfoMs, this);
  t_clock_->set_handler([this] { show_time(); });
  t_list_->set_handler([this] { refresh_all(); });
  t_close_->set_handler([this] { close(); });
  t_info_->set_handler([this] { info_->clear(); });
  t_info_->start();
  ref_tim("ON");

  QObject::connect(in_, &QPushButton::clicked, this, [this] { press("I"); });
  QObject::connect(out_, &QPushButton::clicked, this, [this] { press("O"); });
  QObject::connect(close_, &QPushButton::clicked, this, [this] { close(); });
  QObject::connect(close_, &QPushButton::customContextMenuRequested, this,
                   [this](const QPoint&) { admin_opc(); });
  show_time();
  refresh_all();
}

AttendanceWindow::~AttendanceWindow() = default;

void AttendanceWindow::activated() {
  date_->setText(
      QString::fromStdString("Lista obecności w dniu: " + text::dtoc(cx_.clock().today())));
}

void AttendanceWindow::show_time() {
  clock_->setText(QString::fromStdString(text::substr(text::ttoc(cx_.clock().now()), 11, 8)));
}

void AttendanceWindow::tell(const std::string& why) {
  info_->setText(QString::fromStdString(why));
  t_info_->set_interval(kRefusalMs);
}

void AttendanceWindow::press(std::string_view dr) {
  in_->setEnabled(false);
  out_->setEnabled(false);
  t_close_->reset();
  if (run_login(cx_) && !vars::var_trimmed(cx_, "has_user").empty()) {
    const std::string why = rej_ob(cx_, dr);
    if (!why.empty()) tell(why);
  }
  refresh_all();
  close_->setFocus();
  if (dr == "O") t_close_->reset();
  in_->setEnabled(true);
  out_->setEnabled(true);
}

void AttendanceWindow::read_list() {
  const int n = cx_.vars ? static_cast<int>(cx_.vars->get("lp_time").number()) : 0;
  const vars::Array* a = cx_.vars ? cx_.vars->array("tb_time") : nullptr;
  list_->setRowCount(a ? n : 0);
  for (int r = 0; a && r < n; ++r)
    for (int c = 0; c < 3; ++c) {
      const Value* v = a->at(static_cast<size_t>(r + 1), static_cast<size_t>(c + 1));
      list_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(v ? v->text() : "")));
    }
}

void AttendanceWindow::ref_tim(std::string_view dir) {
  const bool on = dir == "ON";
  t_clock_->set_interval(on ? kClockMs : 0);
  t_list_->set_interval(on ? kListMs : 0);
  t_close_->set_interval(on ? kCloseMs : 0);
  if (on)
    for (ui::ClockTimer* t : {t_clock_, t_list_, t_close_}) t->start();
}

void AttendanceWindow::refresh_all() {
  ref_ob(cx_);
  read_list();
}

QWidget* AttendanceWindow::admin_opc() {
  if (!cx_.session || cx_.session->area_of("LOB") == 0) return nullptr;
  auto* v = new LobView(cx_, this);
  v->open_modeless();
  return v;
}

AttendanceWindow* rej_czas(Context& cx) {
  if (!prepare_register(cx)) return nullptr;
  if (cx.windows)
    if (auto* open = dynamic_cast<AttendanceWindow*>(cx.windows->find("rjc_obj"))) {
      open->bring_to_front();
      return open;
    }
  auto* w = new AttendanceWindow(cx);
  if (cx.windows) cx.windows->put("rjc_obj", w);
  w->open_modeless();
  return w;
}

}  // namespace qel::shell::services
