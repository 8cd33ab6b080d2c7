/*
 * Shows a loaded kit definition in 100 places over five pages and turns typing, picking and the
 * buttons into calls on the kit functions. A place runs from 1 to 100, and both rows_ (the
 * widgets) and shown_ (the data last put in them) are indexed by place - 1. Typing and picking
 * start from shown_ and pass their result through show_row, which keeps the two in step. Saving
 * reads index and quantity from the boxes, since a typed quantity never reaches shown_.
 */
#include "kits/definition/kit_definition_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "kits/definition/kit_import.h"
#include "kits/definition/kit_print.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_kit_definition_window.h"

namespace qel::kits {
namespace {

using ui::q;

// A typed comma is the decimal point.
double number_of(const QLineEdit* e) {
  // "2,5" and "2.5" both give 2.5.
  return text::val(e->text().replace(',', '.').toStdString());
}

ui::TextBox* shown_only(QWidget* parent, const QString& name) {
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->setReadOnly(true);
  b->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
  return b;
}

// Black is set explicitly because a place is reused: it must lose the red when a kit is replaced
// by ordinary goods.
void set_red(QLineEdit* e, bool red) {
  QPalette p = e->palette();
  p.setColor(QPalette::Text, red ? QColor(Qt::red) : QColor(Qt::black));
  e->setPalette(p);
}

}  // namespace

// The order matters: def_ and the text of pole_zest must be set before make_rows, which copies
// both into the pages.
KitDefinitionWindow::KitDefinitionWindow(Context& cx, double kit, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::KitDefinitionWindow>()) {
  ui_->setupUi(this);
  setObjectName("def_zest");
  def_ = load_kit_definition(cx_, kit);
  setWindowTitle(q(def_.caption));
  ui_->pole_zest->setText(q(trade::int_text(kit)));
  ui_->pole_zest->hide();
  make_rows();
  ui::number_box(ui_->pole_kwt, 10, 2, false);
  ui::number_box(ui_->pole_ilosc, 9, 3, false);
  ui_->pole_kwt->setText(q(text::number_text(def_.koszt_wyr, 2)));
  ui_->pole_ilosc->setText(q(text::number_text(def_.sztuk_wyr, 3)));
  // For a kit that is not of type P the boxes are closed to typing, yet zapisz still reads them,
  // so the loaded cost values are saved again unchanged.
  ui_->pole_kwt->setEnabled(def_.cost_editable);
  ui_->pole_ilosc->setEnabled(def_.cost_editable);
  ui_->opc_drk->add_option("Option1", "bieżący zestaw");
  ui_->opc_drk->add_option("Option2", "wszystkie zestawy");
  // Starts on all kits; wydrukuj treats the value 2 as that choice.
  ui_->opc_drk->set_value(2);
  // Stays off until folder_typed finds a usable folder in the typed path.
  ui_->bt_imp->setEnabled(false);
  connect(ui_->pole_pth, &QLineEdit::textEdited, this, [this] { folder_typed(); });
  connect(ui_->bt_imp, &QPushButton::clicked, this, [this] { importuj(); });
  connect(ui_->bt_drk, &QPushButton::clicked, this, [this] { wydrukuj(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { reject(); });
  ui_->pg_z->set_active_page(1);
  // Possible only after make_rows, which creates the box.
  set_front_control(rows_[0].ind);
}

KitDefinitionWindow::~KitDefinitionWindow() = default;

void KitDefinitionWindow::make_rows() {
  // Sized for all places first, as show_row writes into it by index and does not extend it.
  shown_.assign(kKitPlaces, ComponentRow{});
  for (int p = 1; p <= 5; ++p) {
    QWidget* page = ui_->pg_z->page(p);
    // The cast is unchecked: each page in the form must have a grid layout, or the calls on it are
    // undefined.
    auto* grid = static_cast<QGridLayout*>(page->layout());
    auto* hidden = new ui::TextBox(page);  // the kit's index, repeated on the page
    hidden->setObjectName("pole_zest");
    hidden->setText(ui_->pole_zest->text());
    hidden->hide();
    int col = 0;
    for (const char* h : {"Indeks", "Nazwa", "Ilość", "Jedn.miary", "Aktualny stan"})
      grid->addWidget(new QLabel(q(h), page), 0, col++);
    for (int n = 1; n <= kPageRows; ++n) {
      // Row 5 of page 3 is place 45. Object names use n and so repeat on each page; it is the
      // place that tells the rows apart.
      const int place = kPageRows * (p - 1) + n;
      Row& r = rows_[place - 1];
      r.ind = new ui::TextBox(page);
      r.ind->setObjectName(QString("pole_ind%1").arg(n));
      ui::number_box(r.ind, 8, 0, false);
      r.naz = shown_only(page, QString("pole_naz%1").arg(n));
      r.szt = new ui::TextBox(page);
      r.szt->setObjectName(QString("pole_szt%1").arg(n));
      ui::number_box(r.szt, 11, 5, false);
      r.jm = shown_only(page, QString("pole_jm%1").arg(n));
      r.st = shown_only(page, QString("pole_st%1").arg(n));
      r.bt = new QPushButton("?", page);
      r.bt->setObjectName(QString("bt%1").arg(n));
      r.bt->setFocusPolicy(Qt::ClickFocus);
      col = 0;
      for (QWidget* w : std::initializer_list<QWidget*>{r.ind, r.naz, r.szt, r.jm, r.st, r.bt})
        grid->addWidget(w, n, col++);
      // Places past the loaded rows get an empty row: index 0, name "brak", quantity 0.
      const ComponentRow loaded =
          place <= static_cast<int>(def_.rows.size()) ? def_.rows[place - 1] : ComponentRow{};
      show_row(place, loaded, true);
      // Visibility is decided here, on loading; show_row changes only the text of the stock box.
      r.st->setVisible(!loaded.stock_hidden);
      // textEdited reports the user's typing and not setText, so filling a row from code does not
      // start another lookup. The place is captured by value because the loop variable is gone
      // when the signal comes.
      connect(r.ind, &QLineEdit::textEdited, this, [this, place] { index_typed(place); });
      connect(r.bt, &QPushButton::clicked, this, [this, place] { wybierz(place); });
    }
  }
}

// with_index is false while the user types in the index box: rewriting its text there would
// disturb the cursor and the unfinished entry. The other boxes and shown_ are updated in both
// cases.
void KitDefinitionWindow::show_row(int place, const ComponentRow& c, bool with_index) {
  Row& r = rows_[place - 1];
  shown_[place - 1] = c;
  if (with_index) r.ind->setText(q(text::number_text(c.indeks, 0)));
  r.naz->setText(q(c.nazwa));
  set_red(r.naz, c.red);
  r.szt->setText(q(text::number_text(c.ilosc, 5)));
  r.szt->setReadOnly(c.locked);
  r.jm->setText(q(c.jm));
  r.st->setText(q(c.stan));
}

// Runs on every keystroke: typing 123 looks up 1, 12 and 123 in turn, and each lookup sets the
// quantity to 0. The quantity therefore has to be typed after the index.
void KitDefinitionWindow::index_typed(int place) {
  const double ind = number_of(rows_[place - 1].ind);
  show_row(place, typed_index(cx_, def_.kit, ind, shown_[place - 1]), false);
}

void KitDefinitionWindow::wybierz(int place) {
  Row& r = rows_[place - 1];
  const double ind = number_of(r.ind);
  store::Session& s = *cx_.session;
  if (ind != 0) trade::seek_index(s, "CN", ind);  // the picker opens on the row's goods
  // Cleared before the picker runs, so a 0 afterwards means nothing was chosen and the row is left
  // alone. Without this an older choice would be taken as a new one.
  trade::set_var(cx_, "glob_indeks", Value(0));
  shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value("X")});
  if (trade::var_num(cx_, "glob_indeks") == 0) return;
  ComponentRow c = picked_goods(cx_, shown_[place - 1]);
  // Taken from the box, because the row in shown_ still has the quantity from loading or the last
  // lookup.
  c.ilosc = number_of(r.szt);  // the quantity stays as it was
  show_row(place, c, true);
}

// Hands over all 100 places, empty ones included, and leaves the filtering to save_kit_definition.
// The window closes only when that returns a count; if ZS is not open it stays as it is.
void KitDefinitionWindow::zapisz() {
  if (!trade::is_open(*cx_.session, "ZS")) return;
  KitForm f;
  f.kit = def_.kit;
  f.koszt_wyr = number_of(ui_->pole_kwt);
  f.sztuk_wyr = number_of(ui_->pole_ilosc);
  f.not_shown = def_.not_shown;
  for (const Row& r : rows_) f.places.push_back({number_of(r.ind), number_of(r.szt)});
  const std::optional<int> n = save_kit_definition(cx_, f);
  if (!n) return;
  if (cx_.dialogs)
    cx_.dialogs->tell("Definicja została zapisana...", "Ilość elementów: " + std::to_string(*n), 4,
                      ui::Icon::Information);
  accept();
}

void KitDefinitionWindow::wydrukuj() {
  print_kit_definition(cx_, def_.kit, ui_->opc_drk->value() == 2);
}

// The button follows the path with each keystroke: an empty result from import_folder turns it off
// again.
void KitDefinitionWindow::folder_typed() {
  ui_->bt_imp->setEnabled(!import_folder(ui_->pole_pth->text().toStdString()).empty());
}

// The folder is worked out again from the current text, and nothing is read before the clerk
// agrees. The closing message appears only when import_kits reports success.
void KitDefinitionWindow::importuj() {
  const auto folder = import_folder(ui_->pole_pth->text().toStdString());
  if (folder.empty() || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Czy na pewno wczytać definicję zestawów z podanej lokalizacji?",
                               "Gotów?"))
    return;
  if (!import_kits(cx_, folder)) return;
  cx_.dialogs->tell("Definicja została wczytana...", "Gotowe...", 4, ui::Icon::Information);
}

// Two entries under one name: the window class returns a new window for the caller to drive, while
// the procedure runs its own until it is closed. Without an index both open kit 0; without a
// session one returns no window and the other false. The procedure's true says only that the
// window ran, not that anything was saved.
void register_kit_definition(Registry& r) {
  // Modal: DO def_zest WITH index; CREATEOBJECT("def_zest", index) to drive it.
  ui::add_window_class(r, "def_zest", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    if (!cx.session) return nullptr;
    return new KitDefinitionWindow(cx, a.empty() ? 0 : a[0].number());
  });
  r.add("def_zest", [](Context& cx, std::vector<Value>& a) {
    if (!cx.session) return Value(false);
    KitDefinitionWindow w(cx, a.empty() ? 0 : a[0].number());
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::kits
