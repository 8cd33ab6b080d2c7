/*
 * Drives the import of orders from files in two phases: choosing a file in one grid, then checking
 * its rows in the other. The state is kept in m_; each action calls it and then show_state, which
 * redraws fields, grids and buttons from it. Moving in the file grid chooses the file, wczytaj
 * reads it, and akceptacja closes the window if the rows are accepted. bt_rezyg drops what was
 * read and keeps the window open, while Escape and bt_rezygnacja cancel and close.
 */
#include "orders/zam_o_plk_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orders/order_headers.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"
#include "ui_zam_o_plk.h"

namespace qel::orders {

using ui::q;

ZamOPlkWindow::ZamOPlkWindow(Context& cx, const std::string& tp, double ktr, int pust,
                             QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      m_(cx, tp, ktr, pust),
      ui_(std::make_unique<Ui::ZamOPlk>()) {
  // Creates the widgets used below, so it comes before anything that touches ui_.
  ui_->setupUi(this);
  setObjectName("zam_o_plk");
  setWindowTitle(q("Zamówienia - import z plików"));
  // Does the same as bt_rezygnacja: m_ is told of the cancelling before the window closes.
  set_escape([this] {
    m_.cancel();
    reject();
  });
  files_src_ = std::make_unique<ui::AliasGridSource>(cx_, "IMPN");
  rows_src_ = std::make_unique<ui::AliasGridSource>(cx_, "IMPT");
  files_ = new ui::GridView(*files_src_, ui_->box_list);
  files_->setObjectName("grid_pliki");
  rows_ = new ui::GridView(*rows_src_, ui_->box_list);
  rows_->setObjectName("grid_poz");
  // Both grids share one layout; show_state keeps just one of them visible, so they take turns in
  // the same space.
  auto* lay = new QVBoxLayout(ui_->box_list);
  lay->addWidget(files_);
  lay->addWidget(rows_);
  ui::AliasGridSource& f = *files_src_;
  files_->set_columns({f.column("NAZWA", "Nazwa pliku", 260), f.column("ROZMIAR", "Rozmiar", 90),
                       f.column("DATA", "Data", 80), f.column("GODZINA", "Godzina", 70)});
  ui::AliasGridSource& r = *rows_src_;
  rows_->set_columns({r.column("KOD_PROD", "Oznaczenie", 140), r.column("NAZWA", "Nazwa", 260),
                      r.column("ILOSC", q("Ilość"), 80), r.column("INDEKS", "Indeks", 70),
                      r.column("CENAZ", "Cena Z.", 80), r.column("CENAS", "Cena S.", 80),
                      r.column("VAT", "St.VAT", 50)});
  // Either right, A or D, is enough to change the import folder.
  const bool may_edit = has_right(cx_, 'A') || has_right(cx_, 'D');
  ui_->bt_zmien->setEnabled(may_edit);
  connect(ui_->bt_zmien, &QPushButton::clicked, this, [this] {
    // One button does two jobs, told apart by the field's read-only state: the first press unlocks
    // the folder and turns the caption to "zapisz", the second locks it and saves.
    if (ui_->pole_folder->isReadOnly()) {
      ui_->pole_folder->setReadOnly(false);
      ui_->bt_zmien->setText("zapisz");
      ui_->pole_folder->setFocus();
      return;
    }
    ui_->pole_folder->setReadOnly(true);
    ui_->bt_zmien->setText(q("zmień"));
    // Saving has to come before show_state, which fills the field from m_.folder() and would
    // replace the typed text.
    m_.save_folder(ui_->pole_folder->text().toStdString());
    show_state();
  });
  connect(files_, &ui::GridView::row_changed, this, [this] {
    store::Session& s = *cx_.session;
    // The file is chosen by its record number in IMPN; 0 is passed when the table is closed or
    // stands past its end, as with an empty list.
    m_.choose(trade::is_open(s, "IMPN") && !s.eof("IMPN") ? s.recno("IMPN") : 0);
    ui_->pole_plik->setText(q(m_.current()));
    show_state();
  });
  connect(ui_->bt_wczytaj, &QPushButton::clicked, this, [this] { wczytaj(); });
  connect(ui_->bt_akcept, &QPushButton::clicked, this, [this] { akceptacja(); });
  connect(ui_->bt_rezyg, &QPushButton::clicked, this, [this] {
    m_.drop();
    show_state();
  });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] {
    m_.cancel();
    reject();
  });
  ui_->lbl_keb->setText(q("\"" + m_.keb_pattern() + "\" - format KEB"));
  // These are push buttons despite their lbl_ names; each replaces the file patterns with its own
  // set.
  connect(ui_->lbl_mb, &QPushButton::clicked, this,
          [this] { set_patterns("*.xfr, *.nbz, *.vaz, *.ecz"); });
  connect(ui_->lbl_xls, &QPushButton::clicked, this, [this] { set_patterns("*.xls"); });
  connect(ui_->lbl_i, &QPushButton::clicked, this, [this] { set_patterns("zamo????.txt"); });
  connect(ui_->lbl_keb, &QPushButton::clicked, this, [this] { set_patterns(m_.keb_pattern()); });
  // Ticked and visible for a customer order; otherwise hidden and unticked, so akceptacja passes
  // false.
  ui_->ch_rez->setChecked(m_.customer_order());
  ui_->ch_rez->setVisible(m_.customer_order());
  // Opened before the first show_state, so that the first drawing shows the opened state.
  m_.open();
  show_state();
  set_front_control(files_);
}

// Defined here, where the generated Ui::ZamOPlk is complete, as unique_ptr needs to delete it.
ZamOPlkWindow::~ZamOPlkWindow() = default;

void ZamOPlkWindow::set_patterns(const std::string& p) {
  m_.set_patterns(p);
  show_state();
}

// read_done decides the phase: before reading, the file grid and bt_wczytaj are in use; after it,
// the row grid, bt_akcept, bt_rezyg and ch_rez. bt_wczytaj also needs a current file.
void ZamOPlkWindow::show_state() {
  const bool read = m_.read_done();
  ui_->pole_folder->setText(q(m_.folder()));
  ui_->pole_wzorce->setText(q(m_.patterns()));
  ui_->lbl_ilosc->setText(q(m_.count_text()));
  ui_->pole_plik->setText(q(m_.current()));
  files_->setVisible(!read);
  rows_->setVisible(read);
  files_->refresh();
  rows_->refresh();
  ui_->bt_wczytaj->setEnabled(!read && !m_.current().empty());
  ui_->bt_akcept->setEnabled(read);
  ui_->bt_rezyg->setEnabled(read);
  ui_->ch_rez->setEnabled(read);
  // The format is asked for only when there is a current file.
  const bool keb = !m_.current().empty() && m_.format() == ImportFormat::KEB;
  ui_->ch_ktr->setEnabled(keb);
  // Each redraw sets the tick anew from the format, so a change made by hand lasts only until the
  // next show_state.
  ui_->ch_ktr->setChecked(keb);
}

// The tick of ch_ktr is handed over first: it must be known before the reading, and show_state
// sets it again afterwards.
void ZamOPlkWindow::wczytaj() {
  m_.set_fix_contractor(ui_->ch_ktr->isChecked());
  m_.read();
  show_state();
  rows_->show_current();
}

// If accept of m_ returns false, the window stays open with the rows still shown.
void ZamOPlkWindow::akceptacja() {
  if (m_.accept(ui_->ch_rez->isChecked())) accept();
}

// The window is refused with nullptr unless both work tables, IMPT and IMPN, are open, since its
// grids show them. A first argument other than "D", a missing one included, counts as "O".
void register_zam_o_plk(Registry& r) {
  ui::add_window_class(r, "zam_o_plk", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
    if (!trade::is_open(*cx.session, "IMPT") || !trade::is_open(*cx.session, "IMPN"))
      return nullptr;
    return new ZamOPlkWindow(cx, arg(0).text() == "D" ? "D" : "O", arg(1).number(),
                             static_cast<int>(arg(2).number()));
  });
  r.add("zam_o_plk", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("zam_o_plk"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
