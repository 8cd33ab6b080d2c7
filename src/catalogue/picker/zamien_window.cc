/*
 * Edits the register of substitute pairs in ZAMIEN through a grid and a set of boxes, and
 * registers both substitutes windows. The boxes travel as one PairEntry: entry() reads them, the
 * register functions complete it, and show_entry() writes it back. The grid, the searches and the
 * buttons all work on the current record of ZAMIEN, so each move of it is followed by a refresh of
 * the grid. While show_entry() fills the boxes, filling_ keeps the row and typing handlers from
 * answering. Child windows are opened by name and answer through glob_kod_prod.
 */
#include "catalogue/picker/zamien_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/picker/open_named.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "catalogue/picker/zamien_kit.h"
#include "catalogue/picker/zamien_pok_window.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/windowless.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using ui::q;
using zamien_kit::cn_order;
using zamien_kit::kLightGrey;
using zamien_kit::restore_cn_order;

std::string number_text(double v) {
  return trade::int_text(v);
}

// The list's background from std_bcol, a packed number with red in the lowest byte: 65535 is
// 0x00FFFF, so red 255, green 255, blue 0, which is yellow. A negative value, also the default
// given here, means light grey.
QColor list_colour(Context& cx) {
  const double c = trade::var_num(cx, "std_bcol", -1);
  if (c < 0) return kLightGrey;
  const int v = static_cast<int>(c);
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

struct Field {
  const char* name;
  const char* caption;
  int width;  // characters
};

}  // namespace

ZamienWindow::ZamienWindow(Context& cx, double ind, const std::string& kdp, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), ind_(ind), kdp_(kdp) {
  setObjectName("zamien");
  setWindowTitle("Zamienniki");
  set_escape_closes(true);
  caller_order_ = cn_order(cx_);
  build();
}

// Covers a window destroyed without done(); restored_ stops a second restore, which could
// overwrite an order the caller has set meanwhile.
ZamienWindow::~ZamienWindow() {
  if (!restored_) restore_cn_order(cx_, caller_order_);
}

void ZamienWindow::build() {
  auto* outer = new QVBoxLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "ZAMIEN");
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  // The substitute's name comes from the pair itself when nazwa_z is filled, otherwise it is
  // looked up by indeks_z and kod_prod_z.
  std::vector<ui::GridColumn> cols = {
      source_->column("indeks", "Indeks", 70),
      source_->column("kod_prod", "Oznaczenie", 130),
      source_->computed("pok_zn(indeks, kod_prod)", "Nazwa", 180),
      source_->column("indeks_z", "Indeks zam.", 70),
      source_->column("kod_prod_z", "Oznacz.zam.", 130),
      source_->computed("IIF(EMPTY(nazwa_z), pok_zn(indeks_z, kod_prod_z), nazwa_z)", "Nazwa zam.",
                        180),
      source_->column("dostawca", "Dostawca", 60),
      source_->column("kod_zam1", "Kod.Z-1", 50),
      source_->column("kod_zam2", "Kod.Z-2", 50),
      source_->column("kod_zam3", "Kod.Z-3", 50),
      source_->column("cenaz", "Cena z.", 70)};
  for (ui::GridColumn& c : cols) c.order.clear();
  grid_->set_columns(std::move(cols));
  const QColor back = list_colour(cx_);
  // With no conditions in the list, the fallback colour applies to all rows.
  grid_->set_row_style(ui::first_match({}, [back](const ui::GridRow&) { return back; }));
  grid_->setMinimumSize(900, 260);
  outer->addWidget(grid_, 1);

  // Puts the caption at `col` and the box beside it at col + 1, files the box under its name and
  // returns it for further settings. A second pair in the same row therefore starts at col 2, and
  // the "zł" after pole_cena stands in column 4.
  auto add_box = [this](QGridLayout* lay, int row, int col, const Field& f) {
    lay->addWidget(new QLabel(QString::fromUtf8(f.caption), this), row, col);
    auto* b = new ui::TextBox(this);
    b->setObjectName(f.name);
    b->set_width_chars(f.width);
    lay->addWidget(b, row, col + 1);
    boxes_[f.name] = b;
    return b;
  };
  auto* search = new QGridLayout;
  add_box(search, 0, 0, {"pole_szukaj", "Towar", 20})->set_upper(true);
  add_box(search, 0, 2, {"pole_szukaj_z", "Zamiennik", 20})->set_upper(true);
  outer->addLayout(search);

  auto* item = new QGroupBox("Towar", this);
  auto* li = new QGridLayout(item);
  add_box(li, 0, 0, {"pole_indeks", "Indeks", 6});
  add_box(li, 1, 0, {"pole_kod", "Oznaczenie", 20});
  add_box(li, 2, 0, {"pole_nazwa", "Nazwa", 50});
  auto* sub = new QGroupBox("Zamiennik", this);
  auto* ls = new QGridLayout(sub);
  add_box(ls, 0, 0, {"pole_indeks_z", "Indeks", 6});
  add_box(ls, 1, 0, {"pole_kod_z", "Oznaczenie", 20});
  add_box(ls, 2, 0, {"pole_nazwa_z", "Nazwa", 25});
  add_box(ls, 0, 2, {"pole_kod_zam", "Kod zamienn.", 3});
  // Read-only to the clerk: the kind changes through the "<>" button, which calls rodzaj().
  add_box(ls, 1, 2, {"pole_rodzaj", "Rodzaj (1/2)", 1})->setReadOnly(true);
  add_box(ls, 2, 2, {"pole_dostawca", "Dostawca", 6});
  add_box(ls, 3, 2, {"pole_cena", "Cena:", 6});
  ls->addWidget(new QLabel(QString::fromUtf8("zł"), this), 3, 4);
  auto* groups = new QHBoxLayout;
  groups->addWidget(item);
  groups->addWidget(sub);
  outer->addLayout(groups);

  auto* row = new QHBoxLayout;
  const std::pair<const char*, const char*> names[] = {
      {"Command4", "<>"},        {"bt_dop", "dopisz"},          {"bt_del", "usuń wpis"},
      {"Command2", "szczegóły"}, {"Command3", "Import danych"}, {"Command1", "Rezygnacja"}};
  for (const auto& [n, c] : names) {
    auto* b = new QPushButton(QString::fromUtf8(c), this);
    b->setObjectName(n);
    // Keeps Enter in a text box from pressing one of these buttons.
    b->setAutoDefault(false);
    buttons_[n] = b;
    row->addWidget(b);
  }
  outer->addLayout(row);

  connect(grid_, &ui::GridView::row_changed, this, [this] { row_changed(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] {
    store::Session& s = *cx_.session;
    if (s.eof("ZAMIEN")) return;
    // Hands back the substitute's code, not the item's own, and does so before accept() closes the
    // window.
    trade::set_var(cx_, "glob_kod_prod", Value(trade::txt(s, "ZAMIEN", "kod_prod_z")));
    accept();
  });
  // The boxes must all exist by now, since boxes_[f] on an unknown name would insert a null
  // pointer. textEdited fires for the clerk's typing and not for values set by the program.
  for (const char* f : {"pole_indeks", "pole_kod", "pole_indeks_z", "pole_kod_z"})
    connect(boxes_[f], &QLineEdit::textEdited, this, [this, f] { typed(f); });
  connect(boxes_["pole_szukaj"], &QLineEdit::textEdited, this,
          [this] { searched("pole_szukaj", 1); });
  connect(boxes_["pole_szukaj_z"], &QLineEdit::textEdited, this,
          [this] { searched("pole_szukaj_z", 2); });
  connect(buttons_["Command4"], &QPushButton::clicked, this, [this] { rodzaj(); });
  connect(buttons_["bt_dop"], &QPushButton::clicked, this, [this] { dopisz(); });
  connect(buttons_["bt_del"], &QPushButton::clicked, this, [this] { usun(); });
  connect(buttons_["Command2"], &QPushButton::clicked, this, [this] { szczegoly(); });
  connect(buttons_["Command3"], &QPushButton::clicked, this, [this] { import_danych(); });
  connect(buttons_["Command1"], &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(boxes_["pole_kod_z"]);
}

// Looks up with find() so that an unknown name gives nullptr and adds nothing to the map.
ui::TextBox* ZamienWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* ZamienWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

// Writes all ten boxes from the entry, trimmed on the right. The flag is up for the whole fill, so
// a row change reported meanwhile cannot start another fill; it ends lowered, whatever it was
// before.
void ZamienWindow::show_entry(const PairEntry& e) {
  filling_ = true;
  auto put = [this](const char* n, const std::string& v) { boxes_[n]->set_value(text::rtrim(v)); };
  put("pole_indeks", number_text(e.indeks));
  put("pole_kod", e.kod_prod);
  put("pole_nazwa", e.nazwa);
  put("pole_indeks_z", number_text(e.indeks_z));
  put("pole_kod_z", e.kod_prod_z);
  put("pole_nazwa_z", e.nazwa_z);
  put("pole_kod_zam", e.kod_zam1);
  put("pole_rodzaj", e.kind);
  put("pole_dostawca", number_text(e.dostawca));
  put("pole_cena", number_text(e.cenaz));
  filling_ = false;
}

// The reverse of show_entry(), with the number boxes turned from text into numbers. at() is used
// because the map's [] is not available in a const method.
PairEntry ZamienWindow::entry() const {
  PairEntry e;
  auto get = [this](const char* n) { return boxes_.at(n)->value(); };
  e.indeks = text::val(get("pole_indeks"));
  e.kod_prod = get("pole_kod");
  e.nazwa = get("pole_nazwa");
  e.indeks_z = text::val(get("pole_indeks_z"));
  e.kod_prod_z = get("pole_kod_z");
  e.nazwa_z = get("pole_nazwa_z");
  e.kod_zam1 = get("pole_kod_zam");
  e.kind = get("pole_rodzaj");
  e.dostawca = text::val(get("pole_dostawca"));
  e.cenaz = text::val(get("pole_cena"));
  return e;
}

// Returns to the item the window was opened for: its side is filled from ind_ and kdp_, the
// substitute side is emptied and the kind set to "1". The register is then put on that code and
// the focus goes to the substitute's code, ready for a new pair.
void ZamienWindow::activated() {
  PairEntry e = entry();
  fill_item(cx_, ind_, kdp_, e);
  e.indeks_z = 0;
  e.kod_prod_z.clear();
  e.nazwa_z.clear();
  e.dostawca = 0;
  e.kod_zam1.clear();
  e.kind.assign(1, '1');
  show_entry(e);
  stand_on_code(cx_, e.kod_prod);
  grid_->refresh();
  grid_->show_current();
  boxes_["pole_kod_z"]->setFocus(Qt::OtherFocusReason);
}

// The boxes follow the grid, except during a fill, when the row's data would replace what is being
// shown.
void ZamienWindow::row_changed() {
  if (!filling_) show_entry(entry_from_row(cx_));
}

void ZamienWindow::typed(const std::string& field) {
  if (filling_) return;
  PairEntry e = entry();
  // The names of the substitute's boxes end in z: pole_kod_z gives true, pole_kod gives false.
  const bool sub = field.back() == 'z';
  if (field.rfind("pole_indeks", 0) == 0)
    typed_index(cx_, e, sub);
  else
    typed_code(cx_, e, sub);
  // What is being typed stays as typed, the cursor where the clerk types.
  ui::TextBox* b = boxes_[field];
  // Taken before show_entry(), which rewrites this box too. With "AB" typed and the cursor at 2,
  // both come back after the other boxes have been completed.
  const std::string keep = b->value();
  const int at = b->cursorPosition();
  show_entry(e);
  // Raised again because show_entry() has just lowered it.
  filling_ = true;
  b->set_value(keep);
  b->setCursorPosition(at);
  filling_ = false;
}

// Searches at each keystroke; tag 1 comes from pole_szukaj and tag 2 from pole_szukaj_z. The entry
// boxes are then filled from the row the register stands on, whether or not the search found
// anything.
void ZamienWindow::searched(const std::string& field, int tag) {
  search_register(cx_, boxes_[field]->value(), tag);
  grid_->refresh();
  grid_->show_current();
  show_entry(entry_from_row(cx_));
}

void ZamienWindow::rodzaj() {
  // "2" turns into "1" and anything else into "2", so an empty box becomes "2".
  boxes_["pole_rodzaj"]->set_value(text::alltrim(boxes_["pole_rodzaj"]->value()) == "2" ? "1"
                                                                                        : "2");
}

void ZamienWindow::dopisz() {
  // Only a duplicate is reported; the grid is refreshed after any result.
  if (add_pair(cx_, entry()) == AddResult::Duplicate && cx_.dialogs)
    cx_.dialogs->tell("Taki zamiennik był już zarejestrowany...", "Nic z tego...", 4);
  grid_->refresh();
  grid_->show_current();
}

void ZamienWindow::usun() {
  // The question is made from the current record, the same one delete_record() takes, so nothing
  // may move ZAMIEN in between. An empty question, or no dialog service to ask it, ends here
  // without deleting.
  const std::string question = delete_question(cx_);
  if (question.empty() || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no(question, "Na pewno?!")) return;
  cx_.session->delete_record("ZAMIEN");
  grid_->refresh();
  grid_->show_current();
}

void ZamienWindow::szczegoly() {
  store::Session& s = *cx_.session;
  QPushButton* b = buttons_["Command2"];
  // Off while the child window is open, so that it cannot be opened twice.
  b->setEnabled(false);
  // Place and end state are noted first, as the search below may move the record.
  const bool at_end = s.eof("ZAMIEN");
  const uint32_t back = s.recno("ZAMIEN");
  // Emptied beforehand, so that a code left from an earlier pick is not taken for this child's
  // answer.
  trade::set_var(cx_, "glob_kod_prod", Value(""));
  const double ind = at_end ? 0 : trade::num(s, "ZAMIEN", "indeks");
  const std::string kod = at_end ? std::string() : trade::txt(s, "ZAMIEN", "kod_prod");
  open_named(cx_, "zamien_pok", {Value(ind, 0), Value(kod)});
  const std::string got = text::alltrim(trade::var_text(cx_, "glob_kod_prod"));
  // The code is padded to 20 characters for the search: a 5-character code gets 15 spaces. Without
  // an answer or a match the register goes back where it was; past the end is reached by going to
  // the last record and skipping one.
  if (got.empty() || !search_register(cx_, text::pad_right(got, 20), 1)) {
    if (at_end)
      s.go_bottom("ZAMIEN"), s.skip(1, "ZAMIEN");
    else
      s.go(back, "ZAMIEN");
  }
  grid_->refresh();
  b->setEnabled(true);
  after_child();
}

void ZamienWindow::import_danych() {
  open_named(cx_, "zam_imp");
  after_child();
}

// Does the activation step by hand when running windowless or hidden; a visible window is left to
// its own activation.
void ZamienWindow::after_child() {
  if (ui::windowless() || !isVisible()) activated();
}

void ZamienWindow::done(int r) {
  // The order goes back before the base class finishes the window, so the caller already has it
  // when control returns.
  if (!restored_) restore_cn_order(cx_, caller_order_);
  restored_ = true;
  ui::Window::done(r);
}

void register_zamien(Registry& r) {
  using A = std::vector<Value>&;
  // A missing argument or one of another type counts as 0 here and as empty text in text_of, so
  // the windows can be opened with no arguments.
  auto number = [](A a, size_t i) { return i < a.size() && a[i].is_number() ? a[i].number() : 0; };
  auto text_of = [](A a, size_t i) { return i < a.size() && a[i].is_text() ? a[i].text() : ""; };
  ui::add_window_class(r, "zamien", [=](Context& cx, A a) -> QWidget* {
    return new ZamienWindow(cx, number(a, 0), text_of(a, 1));
  });
  ui::add_window_class(r, "zamien_pok", [=](Context& cx, A a) -> QWidget* {
    return new ZamienPokWindow(cx, number(a, 0), text_of(a, 1));
  });
  // Makes each window callable as a plain procedure too. The class entry is looked up at call
  // time; if there is none, the result is false.
  for (const char* name : {"zamien", "zamien_pok"}) {
    r.add(name, [name](Context& cx, A a) {
      const Procedure* c = cx.registry().find(ui::class_entry(name));
      return c ? (*c)(cx, a) : Value(false);
    });
  }
  r.add("zamien_dopisz", [](Context& cx, const Args& a) {
    PairEntry e;
    e.kod_prod = a.text(0);
    e.kod_prod_z = a.text(1);
    const Value& kind = a.value(2);
    // The kind may come as a number or as text: 2 becomes "2", and "1" is the default when the
    // argument is left out.
    e.kind = kind.is_number() ? trade::int_text(kind.number()) : a.text(2, "1");
    // True only for a pair really added; a duplicate gives false, with no message.
    return Value(add_pair(cx, e) == AddResult::Added);
  });
}

}  // namespace qel::catalogue
