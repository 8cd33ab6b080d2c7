/*
 * Shows the PRAC table as a modal staff picker and lets a new person be entered in the boxes that
 * otherwise show the current record. Searches and header clicks act on the table's work area;
 * redraw then repaints the list and has odswiez refill the boxes from the current record.
 * entering_ marks an open entry: zaloz_nowego sets it, and odswiez clears it, so a search or a
 * move to another row abandons the entry. Choosing a row writes the results before the window
 * closes.
 */
#include "contractors/suite/get_prac_window.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "contractors/pickers/picker_kit.h"
#include "contractors/suite/staff_file.h"
#include "contractors/suite/suite_table.h"
#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "ui_get_prac_window.h"

namespace qel::contractors::suite {

namespace {

constexpr const char* kStaff = "PRAC";
// The boxes that open for a new person. The code box is not among them, so an entry shows "0"
// there and the user is not offered it for typing.
constexpr const char* kEntryBoxes[] = {"pole_nazwisko", "pole_imie", "pole_nazwa"};

}  // namespace

GetPracWindow::GetPracWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::GetPracWindow>()) {
  ui_->setupUi(this);
  setObjectName("get_prac");
  setModal(true);
  // The pointer is moved before the first redraw, so the list and the boxes both start at the
  // first record.
  cx_.session->go_top(kStaff);
  build_grid();
  connect_controls();
  redraw();
  set_front_control(ui_->pole_seek);
}

// Placed where the Ui class is complete, which the unique_ptr members need for deletion.
GetPracWindow::~GetPracWindow() = default;

void GetPracWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kStaff);
  grid_ = new ui::GridView(*source_, ui_->lista_box);
  grid_->setObjectName("lista");
  ui::GridColumn code =
      computed("kod", "Kod", 50, [](const ui::GridRow& r) { return Value(r.number("kod"), 0); });
  code.align = Qt::AlignRight | Qt::AlignVCenter;
  // Ties the column to the table order the source reports for this field; the two joined columns
  // get none.
  code.order = source_->order_for("kod");
  ui::GridColumn name = computed("nazwa", "Nazwa skrócona", 120,
                                 [](const ui::GridRow& r) { return r.field("nazwa"); });
  name.order = source_->order_for("nazwa");
  grid_->set_columns(
      {code, name,
       computed("c_nazwa", "Nazwa", 200,
                [](const ui::GridRow& r) { return Value(joined(r, "imie", "nazwisko")); }),
       computed("c_adres", "Adres", 200,
                [](const ui::GridRow& r) { return Value(joined(r, "miasto", "adres")); })});
  // The rules are matched on the trimmed staff type, so padding in the field does not matter:
  // "AKT" gives green, "OLD" red, and any other value, blank included, the grey at the end.
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return text::alltrim(r.text("typ_prac")) == "AKT"; },
        QColor(0, 255, 0)},
       {[](const ui::GridRow& r) { return text::alltrim(r.text("typ_prac")) == "OLD"; },
        QColor(255, 0, 0)}},
      [](const ui::GridRow&) { return QColor(227, 228, 232); }));
  ui_->lista_box->layout()->addWidget(grid_);
  grid_->setMinimumSize(520, 280);
}

void GetPracWindow::connect_controls() {
  connect(ui_->bt_ok, &QPushButton::clicked, this, [this] { ok(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(ui_->bt_nowy, &QPushButton::clicked, this, [this] { zaloz_nowego(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this] { szukaj_wpisany(); });
  // The short name follows the surname as it is typed; it may be changed afterwards.
  connect(ui_->pole_nazwisko, &QLineEdit::textEdited, this, [this](const QString& t) {
    // Each further edit of the surname writes the short name anew, replacing one changed by hand.
    // As textEdited ignores changes made by code, showing a stored record leaves its own short
    // name alone.
    if (entering_) ui_->pole_nazwa->set_value(prac_short_name(t.toStdString()));
  });
  connect(grid_, &ui::GridView::row_changed, this, [this] {
    // The test keeps a redraw from refreshing the boxes midway; redraw calls odswiez itself once
    // the list is done.
    if (!drawing_) odswiez();
  });
  connect(grid_, &ui::GridView::row_activated, this, [this] { enter(); });
  connect(grid_, &ui::GridView::header_clicked, this, [this](int column) {
    // The column number is passed on as the order tag, so 1 and 2 sort the list and clicks on
    // other headers do nothing.
    if (column == 1 || column == 2) order_by(column);
  });
}

void GetPracWindow::activated() {
  // An entry keeps its field when the window comes back after its own
  // messages: in the search box the next key would redraw the entry away.
  if (entering_) return;
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

bool GetPracWindow::marked(const char* name) const {
  return is_marked(box(name));
}

// Sets both boxes on each call, so a mark from the previous search cannot remain. Hit::Code marks
// pole_kod and clears pole_nazwa, Hit::ShortName does the reverse, and Hit::None clears both.
void GetPracWindow::set_marks(Hit h) {
  for (const char* n : {"pole_kod", "pole_nazwa"}) {
    // The name is wrapped in a string because comparing two char pointers would compare addresses,
    // not text.
    const bool on = (h == Hit::Code && std::string(n) == "pole_kod") ||
                    (h == Hit::ShortName && std::string(n) == "pole_nazwa");
    set_marked(box(n), on);
  }
}

void GetPracWindow::redraw() {
  draw_again(grid_, drawing_);
  odswiez();
}

// Ends any entry without saving, locks the boxes and shows the current record, or blanks when
// there is none. The red marks are left as they are; set_marks alone changes them.
void GetPracWindow::odswiez() {
  entering_ = false;
  for (const char* n : kEntryBoxes) box(n)->setReadOnly(true);
  ui_->bt_nowy->setEnabled(true);
  ui_->bt_zapisz->setEnabled(false);
  store::Session& s = *cx_.session;
  const bool current = s.area_of(kStaff) && !s.eof(kStaff);
  auto shown = [&](const char* f) {
    return current ? text::rtrim(text_of(s, kStaff, f)) : std::string();
  };
  ui_->pole_nazwa->set_value(shown("nazwa"));
  ui_->pole_nazwisko->set_value(shown("nazwisko"));
  ui_->pole_imie->set_value(shown("imie"));
  ui_->pole_kod->set_value(current ? text::alltrim(text::str(number_of(s, kStaff, "kod"), 6))
                                   : std::string());
}

void GetPracWindow::szukaj_wpisany() {
  // Old marks go before the search, and the new one is set after redraw, when the boxes already
  // show the record it refers to.
  set_marks(Hit::None);
  const Hit h = prac_find_as_typed(cx_, ui_->pole_seek->value());
  redraw();
  set_marks(h);
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

void GetPracWindow::ok() {
  // Takes the table's current record through the context, not the text in the boxes, so an unsaved
  // entry is not what gets chosen.
  prac_write_results(cx_);
  accept();
}

// Enter and a double click choose as "OK" does, glob_ktr included, so that a
// caller's preset larger code never wins over the choice.
void GetPracWindow::enter() {
  prac_write_results(cx_);
  accept();
}

void GetPracWindow::rezygnacja() {
  reject();
}

void GetPracWindow::zaloz_nowego() {
  // Has to run first, because it clears entering_ and locks the boxes that the loop below opens.
  odswiez();
  entering_ = true;
  for (const char* n : kEntryBoxes) {
    box(n)->set_value("");
    box(n)->setReadOnly(false);
  }
  ui_->pole_kod->set_value("0");
  // Entry starts at the surname because typing there fills in the short name.
  ui_->pole_nazwisko->setFocus(Qt::OtherFocusReason);
  ui_->bt_zapisz->setEnabled(true);
  ui_->bt_nowy->setEnabled(false);
}

// Closes the entry whatever the outcome. A stored person needs redraw, since the list has changed;
// otherwise odswiez alone puts the current record back, and the typed text is gone. The values
// must therefore be read from the boxes before either call.
void GetPracWindow::zapisz() {
  if (!entering_) return;
  for (const char* n : kEntryBoxes) box(n)->setReadOnly(true);
  const KliSave saved = prac_save(cx_, ui_->pole_nazwisko->value(), ui_->pole_imie->value(),
                                  ui_->pole_nazwa->value());
  if (saved.saved == Saved::Stored)
    redraw();
  else
    odswiez();
  ui_->pole_seek->setFocus(Qt::OtherFocusReason);
}

// Repaints the list but does not call odswiez, so the boxes and an entry in progress stay as they
// are. Without a work area the order is skipped and the list is just repainted.
void GetPracWindow::order_by(int tag) {
  if (store::WorkArea* wa = cx_.session->area(cx_.session->area_of(kStaff)))
    cx_.session->set_order(*wa, tag);
  draw_again(grid_, drawing_);
  grid_->setFocus(Qt::OtherFocusReason);
}

void register_get_prac(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "get_prac",
                       [](Context& cx, A) -> QWidget* { return new GetPracWindow(cx); });
  // Ignores its arguments: this picker has no modeless form. False means that no windows are
  // available; true is returned after a cancel as well as after a choice.
  r.add("get_prac", [](Context& cx, A) -> Value {
    if (!data::has_windows()) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // The window lives on the stack and is gone when this call returns, so the choice reaches the
    // caller through the results written by ok or enter.
    GetPracWindow w(cx);
    cx.windows->adopt(&w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors::suite
