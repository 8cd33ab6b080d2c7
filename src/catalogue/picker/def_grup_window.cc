/*
 * Runs the window in which goods groups and their index ranges are edited. The upper grid shows
 * GRP itself, the lower one a temporary copy of the chosen group's ranges. Moving in the upper
 * grid runs wybierz, which fills the boxes and calls load_ranges; that in turn calls range_chosen.
 * The members group_ and range_rec_ remember what the save and delete buttons act on. Each change
 * goes to the stored data through the product group functions, and the grids are then read again.
 */
#include "catalogue/picker/def_grup_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "catalogue/picker/catalogue_print.h"
#include "catalogue/picker/group_window_kit.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "catalogue/picker/product_groups.h"
#include "catalogue/picker/production_parts.h"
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
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

// Holds copies only: editing this cursor changes no stored range. REKORD carries the number of the
// stored record, which save_range and delete_range need.
constexpr const char* kRangeCursor = "GRI_TMP";

ui::TextBox* make_box(QWidget* parent, const char* name, int width) {
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->set_width_chars(width);
  return b;
}

using ui::q;

}  // namespace

// Order matters here: the cursor exists before the grid that shows it, the widgets before the
// signals that use them, and the first wybierz comes last because it touches the boxes, a button
// and the range grid.
DefGrupWindow::DefGrupWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("def_grup");
  setWindowTitle("Definiowanie grup towarowych");
  ensure_group_zero(cx_);
  make_cursor(cx_, kRangeCursor, structure_of({"REKORD,N,8", "INDEKS_OD,N,8", "INDEKS_DO,N,8"}));
  auto* outer = new QGridLayout(this);
  group_src_ = std::make_unique<ui::AliasGridSource>(cx_, "GRP");
  groups_ = new ui::GridView(*group_src_, this);
  groups_->setObjectName("grid_grupy");
  groups_->set_columns(
      {group_src_->column("pozycja", "Numer", 50), group_src_->column("nazwa", "Nazwa grupy", 200),
       group_src_->column("status", "Stat.", 40), group_src_->column("data", "Data utworz.", 80),
       group_src_->column("ilosc", "Il.rek.", 50)});
  outer->addWidget(groups_, 0, 0, 1, 4);
  outer->addWidget(new QLabel("Kod grupy:", this), 1, 0);
  outer->addWidget(make_box(this, "pole_kod", 3), 1, 1);
  outer->addWidget(new QLabel("Nazwa grupy:", this), 2, 0);
  auto* name = make_box(this, "pole_nazwa", 30);
  name->set_upper(true);
  outer->addWidget(name, 2, 1, 1, 3);
  outer->addWidget(make_button(this, "bt_zapisz_gr", "Zapisz"), 3, 0);
  outer->addWidget(make_button(this, "bt_dodaj_gr", "Dodaj grupę"), 3, 1);
  outer->addWidget(make_button(this, "bt_usun_gr", "Usuń grupę"), 3, 2);

  range_src_ = std::make_unique<ui::AliasGridSource>(cx_, kRangeCursor);
  ranges_ = new ui::GridView(*range_src_, this);
  ranges_->setObjectName("grid_zakresy");
  // Only the two indexes are stored in the cursor; the names and codes beside them are computed
  // for each end of the range.
  std::vector<ui::GridColumn> rc = {
      range_src_->column("indeks_od", "Indeks OD", 70),
      range_src_->computed("rej_tow(indeks_od, 'N')", "Nazwa", 160),
      range_src_->computed("rej_tow(indeks_od, 'KP')", "Oznaczenie", 110),
      range_src_->column("indeks_do", "Indeks DO", 70),
      range_src_->computed("rej_tow(indeks_do, 'N')", "Nazwa", 160),
      range_src_->computed("rej_tow(indeks_do, 'KP')", "Oznaczenie", 110)};
  no_orders(rc);
  ranges_->set_columns(std::move(rc));
  outer->addWidget(ranges_, 4, 0, 1, 4);
  outer->addWidget(new QLabel("od indeksu:", this), 5, 0);
  outer->addWidget(make_box(this, "pole_od", 8), 5, 1);
  outer->addWidget(new QLabel("do indeksu:", this), 5, 2);
  outer->addWidget(make_box(this, "pole_do", 8), 5, 3);
  outer->addWidget(make_button(this, "bt_zapisz_z", "Zapisz"), 6, 0);
  outer->addWidget(make_button(this, "bt_dodaj_z", "Dodaj zakres"), 6, 1);
  outer->addWidget(make_button(this, "bt_usun_z", "Usuń"), 6, 2);
  outer->addWidget(make_button(this, "bt_lista", "Pokaż pełną listę"), 6, 3);
  outer->addWidget(
      new QLabel(q("Aktywny magazyn: " +
                   text::pad_left(trade::int_text(trade::var_num(cx_, "mag_akt")), 2, '0')),
                 this),
      7, 0, 1, 2);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("pasek");
  progress_->hide();
  outer->addWidget(progress_, 7, 2, 1, 2);
  // Row 8 is left free above this button for the list that pokaz_liste adds.
  outer->addWidget(make_button(this, "bt_rezygnacja", "Rezygnacja"), 9, 3);

  connect(groups_, &ui::GridView::row_changed, this, [this] { wybierz(); });
  connect(ranges_, &ui::GridView::row_changed, this, [this] { range_chosen(); });
  // The names must be the ones given to make_button above, since the buttons are looked up by
  // them.
  const std::pair<const char*, void (DefGrupWindow::*)()> acts[] = {
      {"bt_zapisz_gr", &DefGrupWindow::zapisz_grupe},
      {"bt_dodaj_gr", &DefGrupWindow::dodaj_grupe},
      {"bt_usun_gr", &DefGrupWindow::usun_grupe},
      {"bt_zapisz_z", &DefGrupWindow::zapisz_zakres},
      {"bt_dodaj_z", &DefGrupWindow::dodaj_zakres},
      {"bt_usun_z", &DefGrupWindow::usun_zakres},
      {"bt_lista", &DefGrupWindow::pokaz_liste}};
  // The method pointer is copied into the lambda, because the table is gone when the constructor
  // returns and the clicks come later.
  for (const auto& [n, act] : acts)
    connect(button(n), &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(button("bt_rezygnacja"), &QPushButton::clicked, this, [this] { reject(); });
  store::Session& s = *cx_.session;
  // zapisz_grupe seeks a saved group through this same order.
  if (store::WorkArea* grp = s.area("GRP")) s.set_order(*grp, 1);
  s.go_top("GRP");
  groups_->refresh();
  wybierz();
}

// Closes the two temporary aliases this window uses; GRP stays open.
DefGrupWindow::~DefGrupWindow() {
  close_group_list(cx_);
  close_alias(cx_, kRangeCursor);
}

// Makes the current GRP record the chosen group. It is also called directly after a save or a
// deletion, so the boxes and ranges follow the record even if the grid reports no row change.
void DefGrupWindow::wybierz() {
  store::Session& s = *cx_.session;
  if (s.eof("GRP")) return;
  const int g = static_cast<int>(trade::num(s, "GRP", "pozycja"));
  group_ = g;
  // Group 0 has no ranges to show and no full list; pokaz_liste refuses it as well.
  if (g == 0) {
    s.zap(kRangeCursor);
    ranges_->refresh();
    button("bt_lista")->setEnabled(false);
    return;
  }
  button("bt_lista")->setEnabled(true);
  // The list belongs to the group chosen before, so it goes when another is chosen. Hiding takes
  // it off the screen at once, while deleteLater waits for the event loop.
  if (list_) {
    list_->hide();
    list_->deleteLater();
    list_ = nullptr;
    list_src_.reset();
  }
  close_group_list(cx_);
  box("pole_kod")->set_value(trade::int_text(g));
  box("pole_nazwa")->set_value(text::rtrim(trade::txt(s, "GRP", "nazwa")));
  load_ranges(g);
}

// Rebuilds the cursor from the stored ranges and ends on the first one. Through range_chosen it
// overwrites range_rec_ and both boxes, so a caller that wants other values there must set them
// afterwards.
void DefGrupWindow::load_ranges(int group) {
  store::Session& s = *cx_.session;
  s.zap(kRangeCursor);
  for (const IndexRange& r : group_ranges(cx_, group))
    if (s.append_blank(kRangeCursor))
      s.replace(kRangeCursor, {{"rekord", Value(static_cast<double>(r.rec), 0)},
                               {"indeks_od", Value(r.from, 0)},
                               {"indeks_do", Value(r.to, 0)}});
  s.go_top(kRangeCursor);
  ranges_->refresh();
  range_chosen();
}

// Without a current range, range_rec_ becomes 0 and the boxes show 0, so the next save adds a
// range instead of changing one.
void DefGrupWindow::range_chosen() {
  store::Session& s = *cx_.session;
  const bool on = !s.eof(kRangeCursor);
  range_rec_ = on ? static_cast<uint32_t>(trade::num(s, kRangeCursor, "rekord")) : 0;
  box("pole_od")->set_value(on ? trade::int_text(trade::num(s, kRangeCursor, "indeks_od")) : "0");
  box("pole_do")->set_value(on ? trade::int_text(trade::num(s, kRangeCursor, "indeks_do")) : "0");
}

void DefGrupWindow::zapisz_grupe() {
  // The number comes from the box, not from group_, so a code typed over the old one decides which
  // group is saved.
  const int n = static_cast<int>(text::val(box("pole_kod")->value()));
  save_group(cx_, n, box("pole_nazwa")->value());
  store::Session& s = *cx_.session;
  // The key is the number as text three characters wide. Standing on the saved record lets
  // show_current and wybierz follow it.
  trade::seek_in(s, "GRP", 1, Value(text::str(n, 3)));
  groups_->refresh();
  groups_->show_current();
  wybierz();
}

// Only fills the boxes; nothing is stored before "Zapisz". Until then group_ stays on the group
// chosen earlier, and ranges are still saved to that one. Without a proposed number the window
// stays as it is.
void DefGrupWindow::dodaj_grupe() {
  const auto n = propose_group(cx_);
  if (!n) return;
  box("pole_kod")->set_value(std::to_string(*n));
  box("pole_nazwa")->set_value("tu wpisz nazwę grupy");
  // The clerk types the name next: over the prompt.
  box("pole_nazwa")->setFocus(Qt::OtherFocusReason);
  box("pole_nazwa")->selectAll();
}

void DefGrupWindow::usun_grupe() {
  // When nothing was deleted, the position and the boxes stay as they were.
  if (!delete_group(cx_, static_cast<int>(text::val(box("pole_kod")->value())))) return;
  // The deleted record can no longer be the current one, so the window starts again from the first
  // group.
  cx_.session->go_top("GRP");
  groups_->refresh();
  wybierz();
}

// A range_rec_ of 0 adds a range; another value changes that stored record.
void DefGrupWindow::zapisz_zakres() {
  save_range(cx_, group_, range_rec_, text::val(box("pole_od")->value()),
             text::val(box("pole_do")->value()));
  // Kept because load_ranges sets range_rec_ to the first range. After adding a range to a group
  // whose first range is record 12, it would be 12, and the next save would overwrite that record;
  // the block below sets it back to 0.
  const uint32_t keep = range_rec_;
  load_ranges(group_);
  if (keep == 0) {
    range_rec_ = 0;  // still a new range: a second "Zapisz" adds it again
    box("pole_od")->set_value("0"), box("pole_do")->set_value("0");
  }
}

void DefGrupWindow::dodaj_zakres() {
  // Marks the boxes as a new range, though the grid still stands on an existing one.
  range_rec_ = 0;
  box("pole_od")->set_value("0");
  box("pole_do")->set_value("0");
  box("pole_od")->setFocus(Qt::OtherFocusReason);
  box("pole_od")->selectAll();
}

void DefGrupWindow::usun_zakres() {
  store::Session& s = *cx_.session;
  // Without a dialog service the question cannot be asked, so nothing is deleted.
  if (s.eof(kRangeCursor) || !cx_.dialogs) return;
  // The limits come from the cursor, not from the boxes, so the question names the stored range
  // even when other numbers have been typed.
  const std::string q_text = "Czy rzeczywiście chcesz usunąć zakres: " +
                             trade::int_text(trade::num(s, kRangeCursor, "indeks_od")) + " - " +
                             trade::int_text(trade::num(s, kRangeCursor, "indeks_do")) + "?";
  if (!cx_.dialogs->ask_yes_no(q_text, "Zastanów się chwilę...")) return;
  delete_range(cx_, static_cast<uint32_t>(trade::num(s, kRangeCursor, "rekord")));
  load_ranges(group_);
}

// Builds the goods list of the chosen group and shows it in a grid of its own below the others. It
// stays until wybierz removes it for another group.
void DefGrupWindow::pokaz_liste() {
  if (group_ == 0) return;
  const std::string mag = text::pad_left(trade::int_text(trade::var_num(cx_, "mag_akt")), 2, '0');
  ui::Notice wait;
  if (cx_.dialogs)
    wait = cx_.dialogs->notice("Trwa import danych wybranej listy (magazyn nr: " + mag +
                               ")  -  czekaj...");
  progress_->show();
  const auto rows = build_group_list(cx_, group_);
  // The progress bar and the notice are taken away before the result is tested, so neither stays
  // on the screen when no list was built.
  progress_->hide();
  wait.close();
  if (!rows) return;
  // The grid reads its rows through this source, so the source is a member and outlives this call.
  list_src_ = std::make_unique<ui::AliasGridSource>(cx_, kGroupList);
  list_ = new ui::GridView(*list_src_, this);
  list_->setObjectName("grid_lista");
  list_->set_columns(
      {list_src_->column("indeks", "Indeks", 70), list_src_->column("kod_prod", "Oznaczenie", 120),
       list_src_->column("nazwa", "Nazwa", 200),
       list_src_->column("kod_dostaw", "Oznacz.dost.", 100),
       list_src_->column("cenaz", "Cena Z", 70), list_src_->column("stan", "Stan", 60),
       list_src_->column("stan_wz", "Stan WZ", 70), list_src_->column("dostawca", "Dostawca", 60),
       list_src_->column("dzial", "Dzial", 50), list_src_->column("grupa", "Grupa", 40)});
  // The cast holds because the constructor gave the window a QGridLayout.
  static_cast<QGridLayout*>(layout())->addWidget(list_, 8, 0, 1, 4);
  list_->refresh();
  list_->setFocus(Qt::OtherFocusReason);
}

}  // namespace qel::catalogue
