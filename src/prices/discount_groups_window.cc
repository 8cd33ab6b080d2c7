/*
 * Builds the gr_rab window over the work cursor RAB_LIST. fill() copies the rows of groups_ into
 * the cursor, and wiersz() copies the cursor's current row into the boxes. Edits go the other way,
 * from the boxes into a GroupRow and through save() to the shared table, and show in the grid only
 * after another fill(). The type changes the columns of the grid, while the boxes are the same for
 * every type.
 */
#include "prices/discount_groups_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "data/tables/append.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "prices/form_kit.h"
#include "prices/list_cursor.h"
#include "shell/lib/producer_code.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

constexpr const char* kGroupList = "RAB_LIST";

}  // namespace

// tp is passed on to groups_ as given, and both sides fold it to upper case for themselves; the
// choice of columns below compares tp_ with "N".
GroupsWindow::GroupsWindow(Context& cx, const std::string& tp, double kto, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      tp_(text::upper(tp)),
      groups_(cx, tp, kto) {
  setObjectName("gr_rab");
  set_escape_closes(true);
  // Has to run before the caption is read, which is empty until then, and before the first fill(),
  // so that repeated groups are already gone from the list.
  groups_.open();
  setWindowTitle(q(groups_.caption()));
  auto* outer = new QVBoxLayout(this);
  // Holds the fields of both column sets, so fill() can write the same list of values whatever the
  // type.
  store::Structure f = {fd("INDEKS", 'N', 8), fd("OZNACZENIE", 'C', 6), fd("NAZWA", 'C', 25)};
  for (int i = 1; i <= 9; ++i) f.push_back(fd("GRUPA_" + std::to_string(i), 'N', 15, 3));
  for (const char* n : {"MARZA_1", "MARZA_1A", "MARZA_2", "MARZA_3"})
    f.push_back(fd(n, 'N', 15, 3));
  // Seven places with three decimals hold at most 999.999, the same limit that save() puts on
  // rabat_1.
  for (const char* n : {"RABAT_1", "RABAT_2", "RABAT_3"}) f.push_back(fd(n, 'N', 7, 3));
  fresh_cursor(cx, kGroupList, f);
  source_ = std::make_unique<ui::AliasGridSource>(cx, kGroupList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols = {source_->column("indeks", "Grupa", 50),
                                      source_->column("oznaczenie", "Oznaczenie", 70),
                                      source_->column("nazwa", "Nazwa", 160)};
  // Type N shows the mark-ups and discounts. Any other type shows the nine group values, with one
  // mark-up and one discount after them.
  if (tp_ == "N") {
    const std::pair<const char*, const char*> n[] = {
        {"marza_1", "Narz.detal."}, {"marza_1a", "Narz.hurt."}, {"marza_2", "Narzut 2"},
        {"marza_3", "Narzut 3"},    {"rabat_1", "Rabat 1"},     {"rabat_2", "Rabat 2"},
        {"rabat_3", "Rabat 3"}};
    for (auto [field, header] : n) cols.push_back(source_->column(field, q(header), 70));
  } else {
    for (int i = 1; i <= 9; ++i)
      cols.push_back(
          source_->column("grupa_" + std::to_string(i), q("Grupa " + std::to_string(i)), 60));
    cols.push_back(source_->column("marza_1", "Narzut detal.", 70));
    cols.push_back(source_->column("rabat_1", "Upust dost.", 70));
  }
  grid_->set_columns(std::move(cols));
  grid_->setMinimumSize(700, 220);
  outer->addWidget(grid_);
  // Moving to another row reloads the boxes, so values typed but not saved are replaced.
  connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
  auto* g = new QGridLayout();
  outer->addLayout(g);
  std::vector<std::pair<std::string, std::string>> fields = {{"pole_grupa", "Numer grupy"},
                                                             {"pole_oznaczenie", "Oznaczenie"},
                                                             {"pole_nazwa", "Nazwa grupy"}};
  for (int i = 1; i <= 9; ++i)
    fields.emplace_back("pole_g" + std::to_string(i), "Grupa " + std::to_string(i));
  fields.emplace_back("pole_marza_1", "Sugerow.narzut detal.");
  fields.emplace_back("pole_marza_1a", "Sugerow.narzut hurt.");
  fields.emplace_back("pole_rabat_1", "Standardowy upust u dostawcy");
  int row = 0;
  for (auto& [name, caption] : fields) {
    // Fields run downwards in blocks of eight, each block two grid columns wide for label and box.
    // The tenth field, with row at 9, lands on grid row 1 in columns 2 and 3.
    kit::label(g, "lbl_" + name, caption, row % 8, (row / 8) * 2);
    boxes_[name] = kit::box(g, name, row % 8, (row / 8) * 2 + 1);
    ++row;
  }
  // The number is part of the key, so it stays locked until dodaj() opens it; changed on an
  // existing group, it would make zapisz() write to a different one.
  boxes_["pole_grupa"]->setReadOnly(true);
  // The fields fill rows 0 to 7, so the folder takes row 8 and the buttons row 9.
  kit::label(g, "lbl_folder", "Eksport tabeli do:", 8, 0);
  boxes_["pole_folder"] = kit::box(g, "pole_folder", 8, 1, 0, 3);
  boxes_["pole_folder"]->set_value(trade::var_text(cx, "has_folder"));
  const std::tuple<const char*, const char*, void (GroupsWindow::*)()> acts[] = {
      {"bt_dodaj", "Dodaj grupę", &GroupsWindow::dodaj},
      {"bt_zapisz", "Zapisz grupę", &GroupsWindow::zapisz},
      {"bt_usun", "Usuń grupę", &GroupsWindow::usun},
      {"bt_eksportuj", "eksportuj", &GroupsWindow::eksportuj},
      {"bt_importuj", "importuj", &GroupsWindow::importuj},
      {"bt_rezygnacja", "Rezygnacja", nullptr}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    buttons_[name] = kit::button(g, name, caption, 9, col++);
    // bt_rezygnacja has no action in the table and is connected to reject() after the loop.
    if (act)
      connect(buttons_[name], &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  }
  connect(buttons_["bt_rezygnacja"], &QPushButton::clicked, this, [this] { reject(); });
  // Decided once, when the window opens; remove() checks the right again for itself.
  buttons_["bt_usun"]->setEnabled(groups_.can_delete());
  buttons_["bt_eksportuj"]->setEnabled(groups_.can_export());
  fill();
}

// Without this the work cursor would stay open in the session after the window has gone.
GroupsWindow::~GroupsWindow() {
  close_alias(cx_, kGroupList);
}

ui::TextBox* GroupsWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

// Like box(), gives null for an unknown name instead of adding an entry to the map.
QPushButton* GroupsWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

// Refills the cursor from the shared table and goes back to the first row, so the earlier position
// is not kept.
void GroupsWindow::fill() {
  store::Session& s = *cx_.session;
  s.zap(kGroupList);
  for (const GroupRow& r : groups_.rows()) {
    s.append_blank(kGroupList);
    trade::Fields f = {{"indeks", Value(r.indeks, 0)},     {"oznaczenie", Value(r.oznaczenie)},
                       {"nazwa", Value(r.nazwa)},          {"marza_1", Value(r.marza_1, 3)},
                       {"marza_1a", Value(r.marza_1a, 3)}, {"marza_2", Value(r.marza_2, 3)},
                       {"marza_3", Value(r.marza_3, 3)},   {"rabat_1", Value(r.rabat_1, 3)},
                       {"rabat_2", Value(r.rabat_2, 3)},   {"rabat_3", Value(r.rabat_3, 3)}};
    for (int i = 0; i < 9; ++i)
      f.emplace_back("grupa_" + std::to_string(i + 1), Value(r.grupa[i], 3));
    s.replace(kGroupList, f);
  }
  s.go_top(kGroupList);
  grid_->refresh();
  grid_->show_current();
  // Called directly, so the boxes follow the new first row even if the grid reports no change of
  // row.
  wiersz();
}

void GroupsWindow::wiersz() {
  store::Session& s = *cx_.session;
  // Locked before the check for an empty list, so an addition begun with dodaj() and then
  // abandoned is closed in that case too.
  boxes_["pole_grupa"]->setReadOnly(true);
  // With an empty list the boxes keep what they held.
  if (s.eof(kGroupList)) return;
  kit::set_number(boxes_["pole_grupa"], trade::num(s, kGroupList, "indeks"), 0);
  boxes_["pole_oznaczenie"]->set_value(text::rtrim(trade::txt(s, kGroupList, "oznaczenie")));
  boxes_["pole_nazwa"]->set_value(text::rtrim(trade::txt(s, kGroupList, "nazwa")));
  for (int i = 1; i <= 9; ++i)
    kit::set_number(boxes_["pole_g" + std::to_string(i)],
                    trade::num(s, kGroupList, "grupa_" + std::to_string(i)), 3);
  kit::set_number(boxes_["pole_marza_1"], trade::num(s, kGroupList, "marza_1"), 1);
  kit::set_number(boxes_["pole_marza_1a"], trade::num(s, kGroupList, "marza_1a"), 1);
  kit::set_number(boxes_["pole_rabat_1"], trade::num(s, kGroupList, "rabat_1"), 1);
}

// Stores nothing yet. The other boxes keep the values of the current row, which serve as a
// starting point for the new group, and zapisz() appends it under the number typed.
void GroupsWindow::dodaj() {
  boxes_["pole_grupa"]->setReadOnly(false);
  boxes_["pole_grupa"]->setFocus();
}

void GroupsWindow::zapisz() {
  // marza_2, marza_3, rabat_2 and rabat_3 have no boxes and stay 0 here; save() does not write
  // them.
  GroupRow r;
  r.indeks = kit::number_of(boxes_["pole_grupa"]);
  r.oznaczenie = kit::text_of(boxes_["pole_oznaczenie"]);
  r.nazwa = kit::text_of(boxes_["pole_nazwa"]);
  for (int i = 0; i < 9; ++i) r.grupa[i] = kit::number_of(boxes_["pole_g" + std::to_string(i + 1)]);
  r.marza_1 = kit::number_of(boxes_["pole_marza_1"]);
  r.marza_1a = kit::number_of(boxes_["pole_marza_1a"]);
  r.rabat_1 = kit::number_of(boxes_["pole_rabat_1"]);
  // After a save the refill locks the number box again by way of wiersz(). After a refusal the
  // boxes keep what was typed.
  if (groups_.save(r)) fill();
}

void GroupsWindow::usun() {
  // The group is taken from the box, not from the cursor, so after dodaj() the question names the
  // number typed.
  if (groups_.remove(kit::number_of(boxes_["pole_grupa"]))) fill();
}

void GroupsWindow::eksportuj() {
  // The rows are read afresh from the shared table, so values typed but not saved do not reach the
  // spreadsheet.
  groups_.export_file(kit::text_of(boxes_["pole_folder"]));
}

void GroupsWindow::importuj() {
  // import_file() gives false only before it has written anything, so the list on display is still
  // good and needs no refill.
  if (groups_.import_file(kit::text_of(boxes_["pole_folder"]))) fill();
}

}  // namespace qel::prices
