/*
 * Shows one product's stock card with its turnover lines and starts the print, the value
 * correction and the verification from there. The constructor takes the product index from CN's
 * current row and the card record from MG, and later steps use these two instead of wherever the
 * tables stand by then. Header and card are filled at construction; the lines are loaded into
 * kLoadedList, which the grid reads, at the first activation and again after a verification. Both
 * ways of printing go through prepare_print, which collects the filter and the texts before the
 * layout is opened.
 */
#include "catalogue/picker/pok_kart_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue/picker/catalogue_print.h"
#include "catalogue/picker/open_named.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "catalogue/picker/turnover_history.h"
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
#include "shell/lib/areas.h"
#include "trade/trade_env.h"
#include "ui_pok_kart_window.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

using ui::q;

// The padding of the 16-character format is trimmed, so 12.5 with 2 decimals shows as "12.50".
QString fixed(double v, int dec) {
  return q(text::alltrim(text::str(v, 16, dec)));
}

// A rate of -5 gives "np", as does any negative other than -1; 23 with an empty separator gives
// "23%".
std::string vat_text(double v, const char* sep) {
  if (v == -1) return "zw";
  if (v < 0) return "np";
  return trade::int_text(v) + sep + "%";
}

// Each name is a field of MG and, behind "pole_", the object name of an edit box, so table and
// layout must agree; fill_card skips a counter that has no box.
const char* kCounters[] = {"prm", "prm_wz", "rom", "rom_wz", "spm", "spm_wz", "spm_wr",
                           "prr", "prr_wz", "ror", "ror_wz", "spr", "spr_wz", "spr_wr"};

}  // namespace

PokKartWindow::PokKartWindow(Context& cx, const std::string& mode, QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::PokKartWindow>()) {
  with_deleted_ = text::upper(text::alltrim(mode)) == "D";
  store::Session& s = *cx_.session;
  // With CN closed or at its end the index stays 0 and fill_header shows blank texts.
  if (trade::is_open(s, "CN") && !s.eof("CN")) ind_ = num(s, "CN", "indeks");
  if (trade::is_open(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    // A product without a card leaves card_rec_ at 0, which fill_card reads as "no card".
    if (trade::seek_index(s, "MG", ind_)) card_rec_ = s.recno("MG");
  }
  // Comes last because the header and the card are filled from ind_ and card_rec_.
  build();
}

PokKartWindow::~PokKartWindow() {
  // The print cursors may never have been made; close_alias does nothing for an alias that is not
  // open.
  for (const char* a : {kLoadedList, kPrintRows, kSummary}) close_alias(cx_, a);
}

void PokKartWindow::build() {
  ui_->setupUi(this);
  date_boxes({"pole_od", "pole_do"});
  ui::number_box(ui_->pole_wartosc, 0, 2);
  setObjectName("pok_kart");
  set_escape_closes(true);
  // A one-field cursor gives the grid's source an open alias before the first load; the columns
  // are set only in laduj.
  make_cursor(cx_, kLoadedList, structure_of({"INDEKS,N,8"}));
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kLoadedList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  ui_->lay_main->insertWidget(2, grid_, 1);
  fill_header();
  fill_card();
  ui_->lbl_uwaga->setText(q(substitute_notice(cx_)));
  const int year = cx_.clock().today().year();
  QPushButton* years[] = {ui_->bt_rok1, ui_->bt_rok2, ui_->bt_rok3};
  for (int i = 0; i < 3; ++i) {
    // In 2024 the captions are 2022, 2023 and 2024. The button with i = 0 calls rok(1), which
    // computes 2024 - 3 + 1 = 2022, so both formulas must change together.
    years[i]->setText(QString::number(year - 2 + i));
    connect(years[i], &QPushButton::clicked, this, [this, i] { rok(i + 1); });
  }
  for (const char* k : {"??", "PZ", "PW", "RW", "MM", "FV", "FR"}) ui_->cb_rodzaj->addItem(k);
  ui_->cb_rodzaj->setEditText("");
  ui_->pole_kontrahent->set_value("9999");
  ui_->chk_kopia->setText(q(copy_caption(cx_, ind_)));
  // Printing stays locked until laduj has found at least one line.
  print_controls(false);
  connect(ui_->bt_drukuj, &QPushButton::clicked, this, [this] { drukuj(); });
  connect(ui_->bt_weryfikacja, &QPushButton::clicked, this, [this] { weryfikacja(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  // wartosc_dokumentu is given no row, so the grid has to move to the clicked one first; a
  // negative position is ignored.
  connect(grid_, &ui::GridView::right_clicked, this, [this](qint64 pos) {
    if (pos >= 0 && grid_->go_to_row(pos)) wartosc_dokumentu();
  });
  // The right button starts the correction on this box, so its context menu is turned off and the
  // press reaches eventFilter.
  ui_->pole_wartosc->setContextMenuPolicy(Qt::PreventContextMenu);
  ui_->pole_wartosc->installEventFilter(this);
  set_front_control(grid_);
}

void PokKartWindow::fill_header() {
  store::Session& s = *cx_.session;
  const bool cn = trade::is_open(s, "CN") && !s.eof("CN");
  auto t = [&](const char* f) { return cn ? q(text::rtrim(txt(s, "CN", f))) : QString(); };
  setWindowTitle(q("Karta towaru: (" + text::str(ind_, 8) + ") ") + t("nazwa") + " " +
                 t("kod_prod"));
  ui_->pole_indeks->setText(q(trade::int_text(ind_)));
  ui_->pole_nazwa->setText(t("nazwa"));
  ui_->pole_nazwa_brd->setText(t("nazwa_brd"));
  ui_->pole_kod->setText(t("kod_prod"));
  ui_->pole_kod_dostaw->setText(t("kod_dostaw"));
  ui_->pole_jm->setText(t("jedn_miary"));
  ui_->pole_vat->setText(q(vat_text(cn ? num(s, "CN", "vat") : 0, "")));
  // Takes the third and fourth characters of uzup: "AB12" gives "12".
  ui_->pole_grupa->setText(t("uzup").mid(2, 2));
  ui_->pole_zamiennik->setText(t("zamiennik"));
  ui_->pole_typ_zam->setText(t("typ_zam"));
}

void PokKartWindow::fill_card() {
  store::Session& s = *cx_.session;
  const bool card = card_rec_ != 0 && trade::is_open(s, "MG");
  // Puts MG back on its record at the end, since showing the card moves it to card_rec_.
  shell::lib::RecordGuard keep(s, "MG");
  if (card) s.go(card_rec_, "MG");
  auto n = [&](const char* f) { return card ? num(s, "MG", f) : 0.0; };
  ui_->pole_lokal->setText(card ? q(text::rtrim(txt(s, "MG", "lokal"))) : QString());
  ui_->pole_stan->setText(fixed(n("stan"), 3));
  ui_->pole_stan_dp->setText(fixed(n("stan_dp"), 3));
  ui_->pole_cenaz->setText(fixed(n("cenaz"), 2));
  ui_->pole_cenas->setText(fixed(n("cenas"), 2));
  ui_->pole_cenab->setText(fixed(n("cenab"), 2));
  ui_->pole_wartosc->setText(fixed(n("stan_wz"), 2));
  for (const char* c : kCounters)
    if (auto* e = findChild<QLineEdit*>(QString("pole_") + c)) e->setText(fixed(n(c), 3));
}

QString PokKartWindow::text_of(const char* name) const {
  // Reads the Qt property "text", so labels, edit boxes and buttons all work; an unknown name
  // gives an empty string.
  QObject* o = findChild<QObject*>(QString::fromLatin1(name));
  return o ? o->property("text").toString() : QString();
}

void PokKartWindow::print_controls(bool on) {
  ui_->bt_drukuj->setEnabled(on);
  ui_->pole_od->setEnabled(on);
  ui_->pole_do->setEnabled(on);
}

void PokKartWindow::activated() {
  // Coming back to the window later does not reload the lines.
  if (!loaded_) laduj();
}

void PokKartWindow::laduj() {
  // Set before the load, so an activation arriving while load_history runs does not start another
  // one.
  loaded_ = true;
  Date first;
  const int n = load_history(cx_, ind_, with_deleted_, &first);
  // The unit is taken from pole_jm and put in as a quoted constant, the same for all rows, so
  // fill_header must have run. The VAT expression follows vat_text's cases: -1 is zw, other
  // negatives np.
  grid_->set_columns(
      {source_->column("data", "Data", 80),
       source_->computed("fun_dok(num_ewid, data, time_rej)", "Dokument", 200),
       source_->column("rodzaj", "Rodzaj", 50),
       source_->column("ilosc", QString::fromUtf8("Ilość"), 80),
       source_->computed("'" + text::rtrim(ui_->pole_jm->text().toStdString()) + "'", "J.miary",
                         50),
       source_->computed("IIF(vat = -1, 'zw', IIF(vat < 0, 'np', ALLTRIM(STR(vat)) + ' %'))", "VAT",
                         50),
       source_->computed("'[' + ALLTRIM(STR(kontrahent)) + '] ' + fun_klio(rodzaj, kontrahent, "
                         "num_ewid, data)",
                         "Kontrahent", 200),
       source_->column("cenaz", "Cena zakupu", 80),
       source_->computed("ROUND(cenar, 2)", "Cena realizacji", 80),
       source_->computed("ROUND(cenas, 2)", QString::fromUtf8("Cena detal."), 80),
       source_->column("stan", "Stan \"po\"", 80), source_->column("status", "Stat.", 40),
       source_->column("kontr_kat", "Kontrakt", 70)});
  grid_->refresh();
  // A reload after a verification can also end here, so the controls are locked again and not just
  // left alone.
  if (n == 0) {
    print_controls(false);
    return;
  }
  // The print period starts as the whole history, from the date load_history returned up to today.
  ui_->pole_od->set_value(text::dtoc(first));
  ui_->pole_do->set_value(text::dtoc(cx_.clock().today()));
  print_controls(true);
  // Starts near the newest lines: of 40 lines it goes to row 24, with 16 or fewer to row 0.
  grid_->go_to_row(std::max(0, n - 16));
}

void PokKartWindow::rok(int n) {
  const int y = cx_.clock().today().year() - 3 + n;
  const YearTotals t = year_totals(cx_, ind_, y);
  const std::pair<const char*, double> row[] = {{"pole_prr", t.prr},      {"pole_prr_wz", t.prr_wz},
                                                {"pole_ror", t.ror},      {"pole_ror_wz", t.ror_wz},
                                                {"pole_spr", t.spr},      {"pole_spr_wz", t.spr_wz},
                                                {"pole_spr_wr", t.spr_wr}};
  // These seven boxes first held the card's own counters from fill_card and now show the chosen
  // year; the other seven keep the card's values. The names must exist in the layout, as the found
  // box is used directly.
  for (const auto& [name, v] : row) findChild<QLineEdit*>(name)->setText(fixed(v, 3));
  ui_->lbl_oper_m->setText("Operacji:");
  ui_->lbl_oper_r->setText(q(t.operations()));
}

void PokKartWindow::wartosc_dokumentu() {
  const std::string msg = document_value_text(cx_);
  if (!msg.empty() && cx_.dialogs) cx_.dialogs->tell(msg, "Wciśnij ENTER...", 5);
}

bool PokKartWindow::prepare_print() {
  PrintFilter f;
  // Text that is not a date becomes a default Date() in the filter.
  f.from = text::ctod(ui_->pole_od->value()).value_or(Date());
  f.to = text::ctod(ui_->pole_do->value()).value_or(Date());
  f.kind = ui_->cb_rodzaj->currentText().toStdString();
  f.contractor = text::val(ui_->pole_kontrahent->value());
  const PrintTexts t = build_print_rows(cx_, f);
  // The texts are handed over as named variables and not as arguments of the print call, so they
  // must be set before the layout is opened.
  trade::set_var(cx_, "obr_okres", Value(t.period));
  trade::set_var(cx_, "obr_towar", Value(t.product));
  trade::set_var(cx_, "obr_oznacz", Value(t.code_line));
  trade::set_var(cx_, "obr_podsum", Value(t.summary));
  // Done during preparation, so a ticked box makes the copy for the PDF as well as for the
  // printer.
  if (ui_->chk_kopia->isChecked()) copy_print_rows(cx_, ind_);
  return true;
}

void PokKartWindow::drukuj() {
  if (!prepare_print()) return;
  print_layout(cx_, "obr_drk.xml", kPrintRows);
}

bool PokKartWindow::drukuj_pdf(const QString& file) {
  return prepare_print() && print_layout_pdf(cx_, "obr_drk.xml", kPrintRows, file.toStdString());
}

bool PokKartWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->pole_wartosc) {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      // The press is consumed here and does not reach the edit box.
      korekta();
      return true;
    }
    // Only a correction begun by korekta is saved on leaving the box; the event itself still goes
    // on to it.
    if (e->type() == QEvent::FocusOut && correcting_) correction_done();
  }
  return ui::Window::eventFilter(watched, e);
}

void PokKartWindow::korekta() {
  if (!correction_allowed(cx_)) return;
  correcting_ = true;
  ui_->pole_wartosc->setReadOnly(false);
  // Saving hangs on the loss of focus, so the box must have the focus first.
  ui_->pole_wartosc->setFocus(Qt::OtherFocusReason);
}

void PokKartWindow::correction_done() {
  // Cleared before the value is written, so a second loss of focus during the write does not save
  // again.
  correcting_ = false;
  ui_->pole_wartosc->setReadOnly(true);
  // The card is addressed by card_rec_, not by MG's current row, and the purchase price returned
  // replaces the one shown.
  const double cenaz =
      correct_stock_value(cx_, card_rec_, text::val(ui_->pole_wartosc->text().toStdString()));
  ui_->pole_cenaz->setText(fixed(cenaz, 2));
}

void PokKartWindow::weryfikacja() {
  open_named(cx_, "hist_kor");
  store::Session& s = *cx_.session;
  if (trade::is_open(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    // A product still without a card gets a blank one holding just its index.
    if (!trade::seek_index(s, "MG", ind_) && s.append_blank("MG"))
      s.replace("MG", {{"indeks", Value(ind_, 0)}});
    if (!s.eof("MG")) {
      // Taken afresh, so a card added above is the one a later correction writes to.
      card_rec_ = s.recno("MG");
      ui_->pole_stan->setText(fixed(num(s, "MG", "stan"), 3));
    }
  }
  // Called directly, past the loaded_ check, so the grid shows the lines as they are after the
  // verification.
  laduj();
}

void register_pok_kart(Registry& r) {
  ui::add_window_class(r, "pok_kart", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing or non-text argument counts as "N", which leaves the deleted lines out.
    return new PokKartWindow(cx, !a.empty() && a[0].is_text() ? a[0].text() : "N");
  });
  r.add("pok_kart", [](Context& cx, std::vector<Value>& a) {
    // The class entry is looked up at each call and gets the arguments unchanged; without it the
    // result is false.
    const Procedure* c = cx.registry().find(ui::class_entry("pok_kart"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::catalogue
