/*
 * Builds the stock alarm window in code and runs its two actions. One table, kBoxes, ties each
 * check box to a field of AlarmChoice: the constructor creates the boxes from it and pokaz reads
 * them back through it. pokaz hands the choice to build_alarm_list and then redraws the grid,
 * which shows the alias kAlarms through src_. Sending stays disabled until a run has examined at
 * least one item.
 */
#include "orders/pok_alarm_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "orders/order_list_columns.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/value_text.h"
#include "platform/ui/window_class.h"

namespace qel::orders {

using ui::q;

namespace {

// `name` is the object name by which pokaz finds the box again, and `field` is a pointer to
// member, so one loop can set or read whichever flag the row names.
struct Box {
  const char* name;
  const char* caption;
  bool AlarmChoice::*field;
};

// The order here is the order of the boxes on the window. A new criterion needs a flag in
// AlarmChoice and a row here; the constructor and pokaz then pick it up by themselves.
constexpr Box kBoxes[] = {
    {"ch_min", "o stanie mniejszym od stanu minimalnego", &AlarmChoice::ch_min},
    {"ch_sred", "o stanie aktualnym mniejszym niż średnia, tygodniowa sprzedaż z ostatnich 60 dni",
     &AlarmChoice::ch_sred},
    {"ch_zero", "sprzedawane w ciągu ostatnich 60 dni częściej niż 5 razy a mające stan zero",
     &AlarmChoice::ch_zero},
    {"ch_kup", "kupione przynajmniej 5 razy w ciągu ostatnich 360 dni", &AlarmChoice::ch_kup},
    {"ch_znacz", "pozycje z ustawionym znacznikiem", &AlarmChoice::ch_znacz},
    {"ch_all", "wszystkie kartoteki magazynowe", &AlarmChoice::ch_all},
    {"ch_opt", "tylko pozycje o stanie wymuszonym różnym od zera", &AlarmChoice::ch_opt}};

QPushButton* add_button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(q(text), parent);
  b->setObjectName(name);
  // In a dialog Qt makes push buttons auto-default, and Enter would then click one; this turns
  // that off.
  b->setAutoDefault(false);
  return b;
}

// A count shown blank when 0.
ui::GridColumn blank_zero(ui::AliasGridSource& src, const char* field, const char* header) {
  ui::GridColumn c = src.column(field, q(header), 70);
  // Only the displayed text changes: a count of 0 is drawn empty, while the value in the row
  // remains 0.
  c.format = [](const Value& v) { return v.number() == 0 ? QString() : ui::value_text(v); };
  return c;
}

}  // namespace

PokAlarmWindow::PokAlarmWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("pok_alarm");
  setWindowTitle(q(alarm_caption(cx_)));
  set_escape_closes(true);
  // The list is prepared before the grid source is set over kAlarms, so that the columns below
  // have something to refer to.
  create_alarm_list(cx_);
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(q("Pokaż w bieżącym magazynie towary:"), this), 0, 0, 1, 3);
  const AlarmChoice defaults;
  int row = 1;
  for (const Box& b : kBoxes) {
    auto* c = new QCheckBox(q(b.caption), this);
    c->setObjectName(b.name);
    // The starting ticks are those of a default AlarmChoice, so they are changed there and not
    // here.
    c->setChecked(defaults.*(b.field));
    lay->addWidget(c, row++, 0, 1, 3);
  }
  auto* show = add_button(this, "bt_pokaz", "Pokaż");
  lay->addWidget(show, row++, 0);
  src_ = std::make_unique<ui::AliasGridSource>(cx_, kAlarms);
  grid_ = new ui::GridView(*src_, this);
  grid_->setObjectName("Grid1");
  ui::AliasGridSource& s = *src_;
  std::vector<ui::GridColumn> cols = {
      s.column("INDEKS", "Indeks", 70),      s.column("KOD_PROD", "Oznaczenie", 130),
      s.column("NAZWA", "Nazwa", 200),       s.column("JEDN_MIARY", "Jedn.m.", 50),
      s.column("STAN_MIN", "St.min", 70),    s.column("STAN_MAX", "St.max", 70),
      s.column("STAN", "St.ks.", 70),        s.column("STAN_DP", "St.dp", 70),
      blank_zero(s, "SPR", "Sr./7 dni"),     blank_zero(s, "ILS", "Il.op.sp.60 dni"),
      blank_zero(s, "ILZ", "Il.zakupów"),    s.column("GR_RAB", "Gr.rab.", 50),
      s.column("GR_KON", "Gr.kon.", 50),     s.column("KOD_MARKET", "Kod mark.", 60),
      s.column("CENA_DEW", "Cena dew.", 80), s.column("STATUS", "Stat.", 40)};
  for (ui::GridColumn& c : cols) {
    c.order.clear();
    // These two columns stay white against the grey rows, which sets the minimum beside the stock
    // it is compared with.
    if (c.field == "STAN_MIN" || c.field == "STAN")
      c.background = [](const ui::GridRow&) { return QColor(255, 255, 255); };
  }
  grid_->set_columns(cols);
  // With no rules to match, every row falls through to the grey default.
  grid_->set_row_style(ui::first_match({}, [](const ui::GridRow&) { return kGrey; }));
  lay->addWidget(grid_, row++, 0, 1, 3);
  auto* licznik = new QLabel(this);
  licznik->setObjectName("lbl_licznik");
  lay->addWidget(licznik, row++, 0, 1, 3);
  lay->addWidget(new QLabel(q("Wyślij listę do pliku XLS w katalogu:"), this), row, 0);
  auto* folder = new ui::TextBox(this);
  folder->setObjectName("pole_folder");
  folder->set_width_chars(200);
  folder->set_value("c:\\raporty");
  lay->addWidget(folder, row, 1);
  auto* send = add_button(this, "bt_wyslij", "Wyślij");
  // Nothing has been analysed yet; pokaz enables the button.
  send->setEnabled(false);
  lay->addWidget(send, row++, 2);
  auto* print = add_button(this, "bt_drukuj", "wydrukuj");
  print->setEnabled(false);
  auto* cancel = add_button(this, "bt_rezygnacja", "Rezygnacja");
  lay->addWidget(print, row, 0);
  lay->addWidget(cancel, row, 2);
  connect(show, &QPushButton::clicked, this, [this] { pokaz(); });
  connect(send, &QPushButton::clicked, this, [this] { wyslij(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  set_front_control(check("ch_min"));
  resize(1300, 700);
}

// Defined here because the header only forward-declares AliasGridSource, and unique_ptr needs the
// complete type to delete it.
PokAlarmWindow::~PokAlarmWindow() = default;

void PokAlarmWindow::pokaz() {
  AlarmChoice c;
  // The choice is read afresh on every run, so ticks changed since the last one count.
  for (const Box& b : kBoxes) c.*(b.field) = check(b.name)->isChecked();
  QLabel* licznik = label("lbl_licznik");
  AlarmResult r;
  {
    ui::Notice wait;
    // The notice is optional: without a dialog service `wait` stays empty and the analysis runs
    // all the same.
    if (cx_.dialogs) wait = cx_.dialogs->notice("Analiza stanów, czekaj...");
    // The callback shows the running number in the counter label while the list is built;
    // afterwards the label is overwritten with the number listed.
    r = build_alarm_list(cx_, c, [&](int n) { licznik->setText(QString::number(n)); });
    wait.close();
  }
  licznik->setText(QString::number(r.listed));
  // The test is on items examined, not listed: 40 examined and 0 listed shows "0" and still
  // enables sending.
  button("bt_wyslij")->setEnabled(r.examined > 0);
  // The rows changed underneath the grid, so it is reloaded before the current row is brought into
  // view.
  grid_->refresh();
  grid_->show_current();
}

void PokAlarmWindow::wyslij() {
  // The folder is taken as it reads at the moment of the click.
  send_alarm_list(cx_, box("pole_folder")->value());
}

void register_pok_alarm(Registry& r) {
  ui::add_window_class(r, "pok_alarm", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new PokAlarmWindow(cx);
  });
  // The procedure finds the class entry when called, not at registration, and passes its arguments
  // on unchanged; if the entry is absent it answers false.
  r.add("pok_alarm", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("pok_alarm"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
