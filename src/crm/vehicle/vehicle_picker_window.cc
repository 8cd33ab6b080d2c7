/*
 * Puts a grid, a details panel and a search line over the PJ_TMP cursor. The cursor's current row
 * ties them together: the search moves it, the grid shows it, details() prints it and ok() answers
 * its number in glob_sam. Each action that moves the row from code therefore ends with the same
 * steps, refreshing the grid, showing the current row and calling details(). The button states
 * follow the search: a successful typed() enables them, and a search that runs out disables the
 * next button.
 */
#include "crm/vehicle/vehicle_picker_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "crm/records/task_columns.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// The order is tied to the values listed in details(), which pairs the two by index; a box added
// here needs its value at the same place there.
constexpr std::pair<const char*, const char*> kDetails[] = {{"pole_nadwozie", "Nadwozie"},
                                                            {"pole_silnik", "Silnik"},
                                                            {"pole_komis", "Nr.kom."},
                                                            {"pole_rej", "Nr.rej."},
                                                            {"pole_oznacz", "Oznacz."}};

}  // namespace

VehiclePickerWindow::VehiclePickerWindow(Context& cx, const std::string& rodz, QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}), cx_(cx), search_(cx) {
  setObjectName("get_sam");
  setWindowTitle(q(vehicle_picker_caption(rodz)));
  // Has to precede the grid source below, because it closes and remakes the cursor the source is
  // opened on.
  fill_vehicle_list(cx_, rodz);
  auto* lay = new QGridLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kVehicleList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(
      {text_column(
           1, "N.e.", 50,
           [](const ui::GridRow& r) {
             return text::alltrim(text::str(r.field("pozycja").number(), 6));
           },
           Qt::AlignRight),
       // The vehicle-sales side's status text is not kept here: the status code stands for it.
       text_column(2, "St.-1", 45, text_cell("status")),
       text_column(3, "St.-2", 60,
                   [](const ui::GridRow& r) {
                     // Joins three fields: stat_handl "AB" with stat_um "T" and kategoria "K1"
                     // shows as "ABU *K1", and with the other two blank as "AB".
                     std::string v = text::rtrim(r.text("stat_handl"));
                     if (text::alltrim(r.text("stat_um")) == "T") v += "U";
                     if (!text::alltrim(r.text("kategoria")).empty())
                       v += " *" + text::alltrim(r.text("kategoria"));
                     return v;
                   }),
       text_column(
           4, "Magaz.", 45,
           [](const ui::GridRow& r) { return text::alltrim(text::transform(r.field("magazyn"))); },
           Qt::AlignRight),
       text_column(5, "Marka", 90, text_cell("marka")),
       text_column(6, "Model", 110, text_cell("model")),
       text_column(
           7, "Rok prod.", 55,
           [](const ui::GridRow& r) { return text::alltrim(text::transform(r.field("rok_prod"))); },
           Qt::AlignRight),
       text_column(8, "Nr.komisyjny", 90,
                   [](const ui::GridRow& r) {
                     // Padded with zeros to ten digits as in the search text, so a number read off
                     // the grid can be typed as it stands.
                     return text::pad_left(
                         text::alltrim(text::str(r.field("nr_komis").number(), 10)), 10, '0');
                   }),
       text_column(
           9, "Cena sprz.", 90,
           [](const ui::GridRow& r) { return text::transform(r.field("cena"), "9999,999.99"); },
           Qt::AlignRight),
       text_column(10, "Waluta", 45, text_cell("waluta"))});
  grid_->setMinimumSize(760, 300);
  lay->addWidget(grid_, 0, 0, 1, 6);
  auto* opis = new QLabel(this);
  opis->setObjectName("lbl_opis");
  lay->addWidget(opis, 1, 0, 1, 4);
  numer_ = new QLabel(this);
  numer_->setObjectName("lbl_numer");
  lay->addWidget(numer_, 1, 4, 1, 2);
  int c = 0;
  for (const auto& [name, caption] : kDetails) {
    lay->addWidget(new QLabel(caption, this), 2, c);
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(e, 3, c++);
  }
  szukaj_ = new QLineEdit(this);
  szukaj_->setObjectName("pole_szukaj");
  szukaj_->setMaxLength(38);
  lay->addWidget(szukaj_, 4, 0, 1, 2);
  // The four buttons differ only in name, caption and method, so a table of member pointers makes
  // them in columns 2 to 5. The pointer is copied into the lambda because b is gone once the loop
  // ends.
  struct B {
    const char* name;
    const char* caption;
    void (VehiclePickerWindow::*fn)();
  };
  c = 2;
  for (const B& b : {B{"bt_dalej", "dalej", &VehiclePickerWindow::dalej},
                     B{"bt_filtr", "ustaw filtr", &VehiclePickerWindow::filtr},
                     B{"bt_wiecej", "Więcej danych", &VehiclePickerWindow::wiecej},
                     B{"bt_ok", "OK", &VehiclePickerWindow::ok}}) {
    auto* btn = new QPushButton(QString::fromUtf8(b.caption), this);
    btn->setObjectName(b.name);
    connect(btn, &QPushButton::clicked, this, [this, fn = b.fn] { (this->*fn)(); });
    lay->addWidget(btn, 4, c++);
  }
  auto* koniec = new QPushButton("Koniec", this);
  koniec->setObjectName("bt_koniec");
  connect(koniec, &QPushButton::clicked, this, [this] { close(); });
  lay->addWidget(koniec, 5, 5);
  dalej_ = findChild<QPushButton*>("bt_dalej");
  filtr_ = findChild<QPushButton*>("bt_filtr");
  wiecej_ = findChild<QPushButton*>("bt_wiecej");
  // There is nothing to continue or to narrow until typed() has found a first match.
  dalej_->setEnabled(false);
  filtr_->setEnabled(false);
  // textEdited is sent for the user's typing only, not for setText(), so typed() can rewrite the
  // box in capitals without calling itself.
  connect(szukaj_, &QLineEdit::textEdited, this, [this](const QString& t) { typed(t); });
  connect(grid_, &ui::GridView::row_changed, this, [this] { details(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
  grid_->refresh();
  grid_->show_current();
  set_escape_closes(true);
  set_front_control(grid_);
  // Fills the panel for the row the window opens on, without relying on a row change from the
  // grid.
  details();
}

// Only the pointer is cleared. The grid is a child widget, and the base class deletes it after
// this body.
VehiclePickerWindow::~VehiclePickerWindow() {
  grid_ = nullptr;
}

// Reads the cursor, not the grid. With no area or past the last row everything is blanked, so the
// panel does not keep the data of a vehicle that is no longer current.
void VehiclePickerWindow::details() {
  store::Session& s = *cx_.session;
  const bool any = s.area_of(kVehicleList) && !s.eof(kVehicleList);
  auto f = [&](const char* n) {
    return any ? text::alltrim(shell::lib::field_text(s, kVehicleList, n)) : std::string();
  };
  findChild<QLabel*>("lbl_opis")->setText(q(any ? vehicle_line(cx_) : ""));
  numer_->setText(
      q(any ? text::alltrim(text::str(shell::lib::field_number(s, kVehicleList, "pozycja"), 6))
            : ""));
  // Built apart from f() because it is a number to be padded: 123 shows as 0000000123, and no
  // current row gives an empty box instead of ten zeros.
  const std::string komis =
      any ? text::pad_left(
                text::alltrim(text::str(shell::lib::field_number(s, kVehicleList, "nr_komis"), 10)),
                10, '0')
          : "";
  const std::string vals[] = {f("nr_podw"), f("nr_siln"), komis, f("nr_rej_pl"), f("job_num")};
  for (size_t i = 0; i < 5; ++i) findChild<QLineEdit*>(kDetails[i].first)->setText(q(vals[i]));
}

void VehiclePickerWindow::typed(const QString& t) {
  // setText() moves the cursor to the end, so its place is kept and put back; otherwise a letter
  // typed in the middle of a word would send the next one to the end.
  const int at = szukaj_->cursorPosition();
  if (t != t.toUpper()) {
    szukaj_->setText(t.toUpper());
    szukaj_->setCursorPosition(at);
  }
  const bool found = search_.find(t.toUpper().toStdString());
  // find() has already dropped a filter that was set, so the caption returns to the offer of
  // setting one.
  filtr_->setText("ustaw filtr");
  if (!found) {
    store::Session& s = *cx_.session;
    // Leaves the cursor past the last row, so no vehicle is current and OK would answer 0.
    s.go_bottom(kVehicleList);
    s.skip(1, kVehicleList);
  }
  dalej_->setEnabled(found);
  filtr_->setEnabled(found);
  grid_->refresh();
  grid_->show_current();
  details();
}

void VehiclePickerWindow::dalej() {
  if (!search_.next()) {
    // Stays disabled until a new text is found. The filter button is left alone: the search text
    // is still kept, so the list can be narrowed to its matches again.
    dalej_->setEnabled(false);
    filtr_->setText("ustaw filtr");
  }
  grid_->refresh();
  grid_->show_current();
  grid_->setFocus();
  details();
}

void VehiclePickerWindow::filtr() {
  // Setting or removing the filter goes to the top row, so the place reached by searching is given
  // up; with the filter on, the first match becomes current. The caption is taken from filtered()
  // afterwards and so shows the state really reached.
  search_.set_filter(!search_.filtered());
  filtr_->setText(search_.filtered() ? "zdejmij filtr" : "ustaw filtr");
  grid_->refresh();
  grid_->show_current();
  details();
}

void VehiclePickerWindow::wiecej() {
  // Hidden for the length of the call, so it cannot be pressed a second time meanwhile. The list
  // is not refilled afterwards and keeps showing the copy made when the window opened.
  wiecej_->hide();
  store::Session& s = *cx_.session;
  const double poz = s.eof(kVehicleList) ? 0 : shell::lib::field_number(s, kVehicleList, "pozycja");
  shell::lib::run_or_tell(cx_, "kor_poj", {Value(poz, 0)});
  wiecej_->show();
  grid_->setFocus();
}

// The only place here that writes glob_sam. It is set before close(), since the caller reads it
// once the window is gone.
void VehiclePickerWindow::ok() {
  store::Session& s = *cx_.session;
  const double poz = s.eof(kVehicleList) ? 0 : shell::lib::field_number(s, kVehicleList, "pozycja");
  cx_.vars->set("glob_sam", Value(poz, 0));
  close();
}

void register_vehicle_picker(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "get_sam", [](Context& cx, A a) -> QWidget* {
    if (!cx.session) return nullptr;
    // An argument that is missing or not text becomes an empty kind, which lists every vehicle
    // under the general caption.
    return new VehiclePickerWindow(cx, !a.empty() && a[0].is_text() ? a[0].text() : "");
  });
  ui::add_window_procedure(r, "get_sam");
}

}  // namespace qel::crm
