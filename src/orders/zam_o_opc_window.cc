/*
 * Collects up to three conditions, each a check box with a value beside it, and passes them to
 * release_reservations. Progress is shown in the label lbl_mag while a notice asks the user to
 * wait. After a run that released something, the window stays up with the count until the timer
 * pause_ fires or a key is pressed; after an empty run it tells the user and closes. The timer is
 * thus both the delay and the sign that the work is done.
 */
#include "orders/zam_o_opc_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "orders/order_tables.h"
#include "orders/reservation_release.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"

namespace qel::orders {

using ui::q;

namespace {

// How long the count stays readable after a run, in milliseconds.
constexpr int kPauseMs = 3000;

ui::TextBox* add_box(QWidget* parent, const char* name, const std::string& value) {
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->set_value(value);
  return b;
}

}  // namespace

ZamOOpcWindow::ZamOOpcWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("zam_o_opc");
  setWindowTitle(q("Usuwanie rezerwacji"));
  set_escape_closes(true);
  const ReleaseForm f = release_defaults(cx_);
  auto* lay = new QGridLayout(this);
  auto* mag = new QLabel(q(release_label(cx_)), this);
  mag->setObjectName("lbl_mag");
  lay->addWidget(mag, 0, 0, 1, 2);
  lay->addWidget(new QLabel(q("Usuń rezerwacje z zamówień:"), this), 1, 0, 1, 2);
  // The check states and dates come from release_defaults; the customer number starts at 0.
  struct Row {
    const char* check;
    const char* caption;
    const char* box;
    bool on;
    std::string value;
  } rows[] = {{"ch_termin", "których termin rezerwacji upłynął w dniu:", "pole_termin", f.by_due,
               text::dtoc(f.due)},
              {"ch_data", "dla zamówień zarejestrowanych przed:", "pole_data", f.by_date,
               text::dtoc(f.entered)},
              {"ch_ktr", "tylko zamówienia kontrahenta nr:", "pole_ktr", f.by_customer, "0"}};
  int r = 2;
  for (const Row& row : rows) {
    auto* c = new QCheckBox(q(row.caption), this);
    c->setObjectName(row.check);
    c->setChecked(row.on);
    ui::TextBox* b = add_box(this, row.box, row.value);
    lay->addWidget(c, r, 0);
    lay->addWidget(b, r++, 1);
  }
  // The boxes get their input rules after the loop, because two take dates and the third a number.
  ui::date_box(box("pole_termin"));
  ui::date_box(box("pole_data"));
  ui::number_box(box("pole_ktr"), 6, 0, false);
  auto* run = new QPushButton(q("Wykonaj"), this);
  run->setObjectName("bt_wykonaj");
  run->setAutoDefault(false);
  auto* cancel = new QPushButton(q("Rezygnacja"), this);
  cancel->setObjectName("bt_rezygnacja");
  cancel->setAutoDefault(false);
  lay->addWidget(run, r, 0);
  lay->addWidget(cancel, r, 1);
  connect(run, &QPushButton::clicked, this, [this] { wykonaj(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  // Created idle with interval 0; wykonaj sets the real interval and starts it. The handler stops
  // the timer before closing, so it does not fire again.
  pause_ = std::make_unique<ui::ClockTimer>(cx_.clock(), 0, this);
  pause_->set_handler([this] {
    pause_->stop();
    close();
  });
  set_front_control(check("ch_termin"));
}

// Defined here because the header only declares ClockTimer, and unique_ptr needs the complete type
// to delete it.
ZamOOpcWindow::~ZamOOpcWindow() = default;

// The values are read whether or not their boxes are ticked, and the by_ flags go along to tell
// which were chosen. A date that cannot be read becomes an empty Date, and an unreadable customer
// number becomes 0.
int ZamOOpcWindow::wykonaj() {
  ReleaseForm f;
  f.by_due = check("ch_termin")->isChecked();
  f.due = text::ctod(box("pole_termin")->value()).value_or(Date());
  f.by_date = check("ch_data")->isChecked();
  f.entered = text::ctod(box("pole_data")->value()).value_or(Date());
  f.by_customer = check("ch_ktr")->isChecked();
  f.kontrahent = box("pole_ktr")->text().toDouble();
  QLabel* mag = label("lbl_mag");
  mag->setText(q(release_label(cx_)));
  int released = 0;
  {
    ui::Notice wait;
    // Without a dialog service the run goes on with no notice shown.
    if (cx_.dialogs)
      wait = cx_.dialogs->notice("C Z E K A J . . . trwa usuwanie rezerwacji zamówienia...");
    // The callback redraws the label with the running count, so the last count is what stays in
    // view during the pause.
    released = release_reservations(cx_, f, [&](int n) { mag->setText(q(release_label(cx_, n))); });
    // The notice goes before the pause or the closing message, so that it does not cover either.
    wait.close();
  }
  if (released > 0) {
    // The count stays in view for a moment, or until a key.
    pause_->set_interval(kPauseMs);
    pause_->start();
  } else {
    tell(cx_, "Nie było nic do usunięcia...", "Przykro mi...", 4);
    close();
  }
  return released;
}

// During the pause a key that arrives here only ends it and closes the window; it is not handled
// further. Otherwise keys take the usual path.
void ZamOOpcWindow::keyPressEvent(QKeyEvent* e) {
  if (pause_->running()) {
    pause_->stop();
    close();
    return;
  }
  ui::Window::keyPressEvent(e);
}

void register_zam_o_opc(Registry& r) {
  ui::add_window_class(
      r, "zam_o_opc",
      [](Context& cx, std::vector<Value>&) -> QWidget* {
        auto* w = new ZamOOpcWindow(cx);
        // A modeless window has no caller waiting to free it, so it deletes itself on closing. Qt
        // puts that deletion off to the event loop, so wykonaj can still return its count after
        // close.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      },
      false);
  r.add("zam_o_opc", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("zam_o_opc"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
