/*
 * Shows a vehicle's service request over a RequestDesk, which holds the form, the list state and
 * the sending. The constructor builds the controls and connects them; the list buttons change the
 * desk first and then redraw from it through show_list. Two clock timers keep the counters and the
 * refresh hint current between the user's actions. The typed text stays in the editor until
 * bt_wyslij copies it into the desk's form and sends it. The window is registered both as a window
 * class and as a plain entry that forwards to that class.
 */
#include "service/requests/zam_cz_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString u(const char* s) {
  return QString::fromUtf8(s);
}
QLabel* named_label(QWidget* parent, const char* name, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
QPushButton* named_button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}
// An empty style sheet removes the button's own colour, so one call both highlights the button and
// restores it.
void paint(QPushButton* b, bool green) {
  b->setStyleSheet(green ? "background-color: rgb(0,255,0);" : "");
}

// The counters are redrawn twice a second at first and every five seconds once bt_zakres has run;
// the hint keeps its five seconds throughout.
constexpr int kCountMs = 500, kCountSlowMs = 5000, kHintMs = 5000;

}  // namespace

ZamCzWindow::ZamCzWindow(Context& cx, double vud, double yop)
    : ui::Window(nullptr, {}), cx_(cx), desk_(cx, vud, yop) {
  setObjectName("zam_cz");
  setWindowTitle(u("Zapotrzebowanie na obsługę serwisową"));
  const RequestForm& f = desk_.form;
  auto* lay = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  auto row = [&](int r, const char* caption, QLabel* value) {
    head->addWidget(new QLabel(u(caption), this), r, 0);
    head->addWidget(value, r, 1);
  };
  row(0, "Kod poj.", named_label(this, "lab_kod", q(heading_number(f.yop, f.vud))));
  row(1, "z dnia:", named_label(this, "lab_data", q(text::dtoc(cx_.clock().today()))));
  // Empty parts would leave outer blanks: a model "X" without make and version joins to " X " and
  // is shown as "X".
  std::string vehicle = f.marka + " " + f.model + " " + f.wersja;
  row(2, "Pojazd:", named_label(this, "lab_pojazd", q(text::alltrim(vehicle))));
  row(3, "Nr.VIN:", named_label(this, "lab_vin", q(f.vin)));
  row(4, "Nr.silnika", named_label(this, "lab_silnik", q(f.silnik)));
  row(5, "Zamawiający:", named_label(this, "lab_zamawiajacy", q(f.imie + " " + f.nazwisko)));
  lay->addLayout(head);
  tekst_ = new QPlainTextEdit(this);
  tekst_->setObjectName("pole_tekst");
  lay->addWidget(tekst_);
  auto* urgency = new QHBoxLayout;
  auto* s = named_button(this, "bt_s", "S");
  auto* p = named_button(this, "bt_p", "P");
  auto* e = named_button(this, "bt_e", "E");
  typ_ = named_label(this, "lab_typ");
  for (QPushButton* b : {s, p, e}) urgency->addWidget(b);
  urgency->addWidget(typ_);
  urgency->addStretch();
  lay->addLayout(urgency);
  connect(s, &QPushButton::clicked, this, [this] { set_urgency(Urgency::Standard); });
  connect(p, &QPushButton::clicked, this, [this] { set_urgency(Urgency::Pilne); });
  connect(e, &QPushButton::clicked, this, [this] { set_urgency(Urgency::Ekspres); });
  // Goes through set_urgency so that the form and the label start out equal; typ_ must exist by
  // now.
  set_urgency(Urgency::Standard);

  lay->addWidget(new QLabel(u("Zapotrzebowania niezrealizowane w WIN_VUD"), this));
  auto* counts = new QGridLayout;
  counts->addWidget(new QLabel(u("Oczekujące"), this), 0, 1);
  counts->addWidget(new QLabel(u("Realizowane"), this), 0, 2);
  counts->addWidget(new QLabel(q("w tym dotyczące pojazdu nr: " + text::str(f.yop, 6)), this), 2,
                    0);
  const char* names[4] = {"lab_oczek", "lab_realiz", "lab_oczek_poj", "lab_realiz_poj"};
  // Fills rows 1 and 2, columns 1 and 2: i = 2 lands in row 2, column 1. The order of names must
  // match the order of values in show_counters.
  for (int i = 0; i < 4; ++i) {
    counters_[i] = named_label(this, names[i]);
    counts->addWidget(counters_[i], 1 + i / 2, 1 + i % 2);
  }
  lay->addLayout(counts);

  heading_ = named_label(this, "lab_lista");
  lay->addWidget(heading_);
  src_ = std::make_unique<ui::AliasGridSource>(cx_, kRequestList);
  grid_ = new ui::GridView(*src_, this);
  grid_->setObjectName("grid_zam");
  ui::GridColumn code = src_->column("ZLECENIE", "Kod YOP", 70);
  code.order = "zlec";
  ui::GridColumn date = src_->column("DATA", "z dnia", 80);
  date.order = "data";
  grid_->set_columns({code, date, src_->column("NR_NADWOZ", "Nr VIN", 150),
                      src_->column("POJAZD", "Pojazd", 200), src_->column("PLIK", "Plik", 100)});
  lay->addWidget(grid_);
  plik_ = new QPlainTextEdit(this);
  plik_->setObjectName("pole_plik");
  plik_->setReadOnly(true);
  lay->addWidget(plik_);
  connect(grid_, &ui::GridView::row_changed, this,
          [this](qint64) { plik_->setPlainText(q(desk_.current_text())); });
  connect(grid_, &ui::GridView::header_clicked, this, [this](int column) {
    // Only columns 1 and 2 change the order, but a click on another header also refreshes the list
    // and returns it to the first row.
    if (column == 1 || column == 2) desk_.order_by(column);
    show_list();
  });

  auto* buttons = new QHBoxLayout;
  odswiez_ = named_button(this, "bt_odswiez", u("Odśwież"));
  zakres_ = named_button(this, "bt_zakres", u("Zmień zakres"));
  wyslij_ = named_button(this, "bt_wyslij", u("Wyślij do VUD"));
  auto* cancel = named_button(this, "bt_rezygnacja", "Rezygnacja");
  for (QPushButton* b : {odswiez_, zakres_, wyslij_, cancel}) buttons->addWidget(b);
  lay->addLayout(buttons);
  // Set once while the window is built; bt_wyslij asks can_send again at the moment of sending.
  wyslij_->setEnabled(desk_.can_send());
  connect(odswiez_, &QPushButton::clicked, this, [this] { bt_odswiez(); });
  connect(zakres_, &QPushButton::clicked, this, [this] { bt_zakres(); });
  connect(wyslij_, &QPushButton::clicked, this, [this] { bt_wyslij(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });

  count_timer_ = new ui::ClockTimer(cx_.clock(), kCountMs, this);
  count_timer_->set_handler([this] { show_counters(); });
  hint_timer_ = new ui::ClockTimer(cx_.clock(), kHintMs, this);
  hint_timer_->set_handler([this] { show_hint(); });
  // Counters and list are filled directly, so the window does not stay empty until the first tick.
  show_counters();
  show_list();
  count_timer_->start();
  hint_timer_->start();
  resize(760, 700);
  set_front_control(tekst_);
}

// Defined here because the header only forward-declares AliasGridSource, and the unique_ptr needs
// the complete type to destroy it.
ZamCzWindow::~ZamCzWindow() = default;

void ZamCzWindow::set_urgency(Urgency u) {
  desk_.form.urgency = u;
  typ_->setText(q(urgency_text(u)));
}

void ZamCzWindow::show_counters() {
  const RequestCounters c = desk_.count();
  const int v[4] = {c.waiting, c.in_work, c.waiting_own, c.in_work_own};
  for (int i = 0; i < 4; ++i) counters_[i]->setText(QString::number(v[i]));
}

void ZamCzWindow::show_hint() {
  paint(odswiez_, desk_.refresh_hinted());
}

// The grid goes to its first row before the text is read, so that the preview belongs to that row.
// Setting the preview here means it does not depend on row_changed being emitted.
void ZamCzWindow::show_list() {
  heading_->setText(q(desk_.list_heading()));
  paint(zakres_, desk_.done_mode());
  grid_->refresh();
  grid_->go_to_row(0);
  plik_->setPlainText(q(desk_.current_text()));
}

void ZamCzWindow::bt_odswiez() {
  desk_.odswiez();
  show_list();
  // Clears the colour at once instead of leaving it to the hint timer's next tick.
  hint_timer_->reset();
  paint(odswiez_, false);
}

void ZamCzWindow::bt_zakres() {
  desk_.zmien_zakres();
  // Each press sets the slow interval, whichever range results from it.
  count_timer_->set_interval(kCountSlowMs);
  show_list();
}

// Only a successful send closes the window. An empty request puts the focus back into the text,
// and other results leave the window open with the typed text in place.
void ZamCzWindow::bt_wyslij() {
  if (!desk_.can_send()) return;
  desk_.form.tekst = tekst_->toPlainText().toStdString();
  const Sent r = desk_.send();
  if (r.result == SendResult::Empty) {
    tekst_->setFocus();
    return;
  }
  if (r.result != SendResult::Sent) return;
  tekst_->setReadOnly(true);
  // The editor shows the content as sent; each carriage return becomes a line feed, so "A\rB"
  // appears as two lines.
  tekst_->setPlainText(q(r.content).replace('\r', '\n'));
  close();
}

void register_zam_cz(Registry& r) {
  ui::add_window_class(
      r, "zam_cz",
      [](Context& cx, std::vector<Value>& a) -> QWidget* {
        // A missing or non-numeric argument counts as 0: a call with the single number 5 gives vud
        // 5 and yop 0.
        auto arg = [&](size_t i) { return i < a.size() && a[i].is_number() ? a[i].number() : 0.0; };
        return new ZamCzWindow(cx, arg(0), arg(1));
      },
      false);
  r.add("zam_cz", [](Context& cx, std::vector<Value>& a) {
    // The class entry is looked up when the call is made, not at registration; if there is none,
    // the caller gets false.
    const Procedure* c = cx.registry().find(ui::class_entry("zam_cz"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
