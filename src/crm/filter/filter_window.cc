/*
 * Lists the tasks that match a TaskFilter, with a read-only panel for the current row, and keeps
 * the CRM area on the record that row stands for. build_filter_list fills the area kFilterList
 * from the filter, the grid reads it by alias, and refresh_panel copies the row's fields into the
 * panel before moving kCrm. A tick or an activation goes through rebuild, which repeats that path
 * in the same order. The cursor of kCrm is shared with the CRM window, so code that redraws that
 * window puts the cursor back afterwards.
 */
#include "crm/filter/filter_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crm/desk/crm2_window.h"
#include "crm/desk/info_popup.h"
#include "crm/records/task_columns.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "crm/records/task_view.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// Carriage returns in the stored text become newlines, so that the text boxes break lines there.
QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}

// The list's columns: the CRM window's, without "!", with the due date for
// every status and without the closing comment, the VIN and the second contract.
constexpr int kFrom[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19};

// Anything other than given or refused shows as partially checked, which is why the consent boxes
// are made tristate.
Qt::CheckState state_of(Consent c) {
  return c == Consent::Given     ? Qt::Checked
         : c == Consent::Refused ? Qt::Unchecked
                                 : Qt::PartiallyChecked;
}

}  // namespace

// The list is filled before build sets a grid source over its alias, and refresh_panel comes last
// because it needs both the list and the widgets. After the move the parameter f is spent, so the
// body uses f_.
FilterWindow::FilterWindow(Context& cx, TaskFilter f, QWidget* parent)
    : ui::Window(parent), cx_(cx), f_(std::move(f)) {
  setObjectName("crm_flt");
  setWindowTitle(q(filter_caption(cx_, f_)));
  build_filter_list(cx_, f_);
  build();
  set_escape([this] { zamknij(); });
  refresh_panel();
}

// The source reads the area by alias, so it is dropped before the area is closed. area_of gives 0
// when the area is not open, and then nothing is closed.
FilterWindow::~FilterWindow() {
  grid_ = nullptr;
  source_.reset();
  if (cx_.session)
    if (const int a = cx_.session->area_of(kFilterList)) cx_.session->close(a);
}

void FilterWindow::build() {
  auto* lay = new QGridLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kFilterList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols;
  // 18 is the length of kFrom and must change with it. The wide column, i = 14, is the one with
  // kFrom[14] = 15, the task's text; adding an entry before it would move the 300 to another
  // column.
  for (int i = 0; i < 18; ++i) {
    const int from = kFrom[i];
    // Captures the source index by value, because the grid calls the cell after this loop has
    // ended. Indexes 4 and 15 are built here, the date with its hour and the text cut to a line;
    // the others are picked from the full row that task_row makes.
    auto cell = [from](const ui::GridRow& r) -> std::string {
      const TaskFields tf = [&r](std::string_view n) { return r.field(std::string(n)); };
      if (from == 4) return text::dtoc(r.field("termin").date()) + " (" + r.text("termin_g") + ")";
      if (from == 15) return memo_line(r.text("tresc"));
      return task_row(tf)[static_cast<size_t>(from)];
    };
    cols.push_back(text_column(i + 1, q(kColumnHeaders[from]), i == 14 ? 300 : 90, cell));
  }
  grid_->set_columns(std::move(cols));
  grid_->set_row_style(status_colours(cx_));
  lay->addWidget(grid_, 0, 0, 1, 6);
  const char* names[] = {"ch_new", "ch_akt", "ch_old"};
  const char* caps[] = {"oczekujące", "w toku", "zrealizowane"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QCheckBox(QString::fromUtf8(caps[i]), this);
    b->setObjectName(names[i]);
    b->setChecked(f_.boxes[static_cast<size_t>(i)]);
    boxes_[static_cast<size_t>(i)] = b;
    lay->addWidget(b, 1, i);
    // clicked comes from the user and not from setChecked, so tick can set all three boxes without
    // calling itself again.
    connect(b, &QCheckBox::clicked, this, [this, i](bool on) { tick(i, on); });
  }
  auto memo = [&](const char* name, int row, int col, int span) {
    auto* e = new QPlainTextEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    lay->addWidget(e, row, col, 1, span);
  };
  lay->addWidget(new QLabel("Kontrahent", this), 2, 0);
  memo("pole_kl_opis", 3, 0, 2);
  memo("pole_tresc", 3, 2, 2);
  memo("pole_akt", 3, 4, 2);
  memo("pole_old", 4, 0, 2);
  memo("pole_kto", 4, 2, 2);
  for (const char* n : {"pole_osoba", "pole_tel_osoba"}) {
    auto* e = new QLineEdit(this);
    e->setObjectName(n);
    e->setReadOnly(true);
    // Index 5 is the first letter after "pole_": 'o' in pole_osoba gives column 4, 't' in
    // pole_tel_osoba gives column 5.
    lay->addWidget(e, 4, n[5] == 'o' ? 4 : 5);
  }
  const char* cnames[] = {"ch_zgoda", "ch_zgoda_2", "ch_flup"};
  const char* ccaps[] = {"zgoda - przetwarz.", "zgoda - marketing", "follow-up - brak zgody"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QCheckBox(QString::fromUtf8(ccaps[i]), this);
    b->setObjectName(cnames[i]);
    b->setTristate(true);
    // Shown only: neither a click nor the space bar may tick them.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(b, 5, i);
  }
  auto* karta = new QPushButton("Karta klienta", this);
  karta->setObjectName("bt_karta");
  karta->hide();
  auto* nowe_bt = new QPushButton("Nowe zadanie", this);
  nowe_bt->setObjectName("bt_nowe");
  auto* close_bt = new QPushButton("Zamknij", this);
  close_bt->setObjectName("bt_zamknij");
  lay->addWidget(nowe_bt, 6, 4);
  lay->addWidget(close_bt, 6, 5);
  set_front_control(close_bt);
  // Looked up by name, so the memos have to be created before this point.
  std::vector<QPlainTextEdit*> boxes;
  for (const char* n : {"pole_kto", "pole_tresc", "pole_akt", "pole_old"})
    boxes.push_back(findChild<QPlainTextEdit*>(n));
  new InfoPopup(this, boxes, {findChild<QPlainTextEdit*>("pole_kl_opis")});
  connect(nowe_bt, &QPushButton::clicked, this, [this] { nowe(); });
  connect(close_bt, &QPushButton::clicked, this, [this] { zamknij(); });
  connect(grid_, &ui::GridView::row_changed, this, [this] { refresh_panel(); });
  // The panel is refreshed first because that moves kCrm to the row's record; crm_pok gets no
  // arguments and would otherwise start from wherever the cursor stood.
  connect(grid_, &ui::GridView::row_activated, this, [this] {
    refresh_panel();
    shell::lib::run_or_tell(cx_, "crm_pok");
  });
}

// Refills the list each time the window becomes active, so changes made to tasks elsewhere are
// picked up. The flag stops an activation that arrives during a rebuild from starting a second
// one.
void FilterWindow::activated() {
  if (!building_) rebuild();
}

void FilterWindow::rebuild() {
  building_ = true;
  build_filter_list(cx_, f_);
  grid_->refresh();
  grid_->show_current();
  refresh_panel();
  building_ = false;
}

// Makes the boxes exclusive, though the filter may open with several ticked. From waiting and done
// ticked, a click on "w toku" leaves that one alone; a click on a ticked box clears all three.
void FilterWindow::tick(int box, bool on) {
  for (int i = 0; i < 3; ++i) {
    f_.boxes[static_cast<size_t>(i)] = i == box ? on : false;
    boxes_[static_cast<size_t>(i)]->setChecked(f_.boxes[static_cast<size_t>(i)]);
  }
  rebuild();
}

void FilterWindow::refresh_panel() {
  store::Session& s = *cx_.session;
  const bool any = s.area_of(kFilterList) && !s.eof(kFilterList);
  const TaskFields f = fields_of(cx_, kFilterList);
  // A name belongs to either a line edit or a memo, so one of the two lookups gives null and is
  // skipped.
  auto set = [&](const char* box, const std::string& v) {
    if (auto* l = findChild<QLineEdit*>(box)) l->setText(q(v));
    if (auto* m = findChild<QPlainTextEdit*>(box)) m->setPlainText(q(v));
  };
  set("pole_tresc", any ? task_box(f) : "");
  set("pole_akt", any ? f("tresc_akt").text() : "");
  set("pole_old", any ? closing_box(f, false) : "");
  set("pole_osoba", any ? f("osoba").text() : "");
  set("pole_tel_osoba", any ? f("tel_osoba").text() : "");
  set("pole_kto", any ? history_box(cx_, f) : "");
  const ClientCard card =
      any ? client_card(cx_, f("typ_kontr").text(), f("kontrahent").number()) : ClientCard{};
  set("pole_kl_opis", card.description);
  const std::pair<const char*, std::pair<Consent, bool>> consents[] = {
      {"ch_zgoda", {card.zgoda, card.red_zgoda}},
      {"ch_zgoda_2", {card.zgoda_2, card.red_zgoda_2}},
      {"ch_flup", {card.not_flup, card.red_flup}}};
  for (const auto& [name, c] : consents) {
    auto* b = findChild<QCheckBox*>(name);
    b->setCheckState(state_of(c.first));
    b->setStyleSheet(c.second ? "color: rgb(255,0,0);" : "");
  }
  // With no current row the panel has been cleared above, and kCrm stays where it is.
  if (!any) return;
  const double rec = f("rekord").number();
  // rekord must be a record number that CRM has: with 200 records, 1 to 200 are accepted, while 0
  // and 201 leave the cursor alone.
  if (rec > 0 && rec <= s.reccount(kCrm)) {
    s.go(static_cast<uint32_t>(rec), kCrm);
    if (cx_.windows)
      if (auto* desk = cx_.windows->find_as<Crm2Window>("crm_obj")) {
        desk->redraw();
        // Repeated because the redraw works on the same area and may move its cursor; callers
        // count on kCrm being at the row's record.
        s.go(static_cast<uint32_t>(rec), kCrm);
      }
  }
}

void FilterWindow::nowe() {
  // In mode "KTR" the key is the client's number and is handed to the new task; in other modes 0
  // is passed.
  const double client = f_.mode == "KTR" ? text::val(f_.key) : 0;
  shell::lib::run_or_tell(cx_, "crm_new", {Value("N"), Value(client, 0), Value(1)});
  zamknij();
}

void FilterWindow::zamknij() {
  close();
}

// The base class decides first; if it refuses the close, the CRM window is left alone. Otherwise
// that window is redrawn and kCrm returned to its record, with 0 standing for a cursor at the end,
// which is not restored.
void FilterWindow::closeEvent(QCloseEvent* e) {
  ui::Window::closeEvent(e);
  if (!e->isAccepted() || !cx_.windows) return;
  if (auto* desk = cx_.windows->find_as<Crm2Window>("crm_obj")) {
    store::Session& s = *cx_.session;
    const uint32_t rec = s.eof(kCrm) ? 0 : s.recno(kCrm);
    desk->redraw();
    if (rec) s.go(rec, kCrm);
  }
}

Value open_crm_flt(Context& cx, const std::string& mode, const std::string& key,
                   const std::string& flags) {
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  if (!cx.session || !cx.session->area_of(kCrm)) return Value(false);
  // A list already open under this name is closed first, so a new call replaces it instead of
  // adding another over the same kFilterList area.
  cx.windows->close("obj_flt");
  TaskFilter f{text::alltrim(mode), key, TaskFilter::boxes_of(flags)};
  auto opened = cx.windows->open("obj_flt", [&]() -> QWidget* {
    auto* w = new FilterWindow(cx, f);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  return Value(opened.window != nullptr);
}

void register_filter(Registry& r) {
  using A = std::vector<Value>&;
  // A missing or non-text argument counts as empty text. The lambdas below copy this helper, since
  // they outlive the call to register_filter.
  auto text_at = [](A a, size_t i) { return i < a.size() && a[i].is_text() ? a[i].text() : ""; };
  r.add("crm_flt", [text_at](Context& cx, A a) {
    return open_crm_flt(cx, text_at(a, 0), text_at(a, 1), text_at(a, 2));
  });
  ui::add_window_class(
      r, "crm_flt",
      [text_at](Context& cx, A a) -> QWidget* {
        return new FilterWindow(cx, TaskFilter{text::alltrim(text_at(a, 0)), text_at(a, 1),
                                               TaskFilter::boxes_of(text_at(a, 2))});
      },
      false);
}

}  // namespace qel::crm
