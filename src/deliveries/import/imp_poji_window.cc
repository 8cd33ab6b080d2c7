/*
 * Shows the import files, and for the chosen one its header values, goods lines and VAT summary,
 * read from the model and from AK_PL, TMP_S and TMP_SPR. Choosing a row calls choose on the model
 * and then show_file; sorting, switching the kind and registering go through show_all, which
 * repaints the file list as well. The boxes hold no state of their own, so a change in the model
 * appears only after one of these repaints. The name and contractor boxes alone send text back,
 * each through a button that switches between editing and saving.
 */
#include "deliveries/import/imp_poji_window.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "deliveries/import/import_folder.h"
#include "deliveries/settlement.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_imp_poji.h"

namespace qel::deliveries {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString amount(double v) {
  return q(text::alltrim(text::transform(Value(v, 2), "99,999,999.99")));
}

}  // namespace

ImpPojiWindow::ImpPojiWindow(Context& cx, const std::string& mode)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      model_(cx, mode),
      ui_(std::make_unique<Ui::ImpPoji>()) {
  ui_->setupUi(this);
  setObjectName("imp_poji");
  set_escape_closes(true);
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  ui_->bt_drukuj->setEnabled(false);
  // Runs before toggled is connected, so it does not reach the model; the starting value of
  // usun_po_rej there has to agree with it.
  ui_->ch_usun->setChecked(true);
  for (QTableWidget* g : {ui_->grid_pl, ui_->grid_s, ui_->grid_spr}) {
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  ui_->grid_pl->setColumnCount(5);
  ui_->grid_pl->setHorizontalHeaderLabels({"Nazwa pliku", "Rozmiar", "Data", "Godzina", "Uwagi"});
  ui_->grid_s->setColumnCount(13);
  ui_->grid_s->setHorizontalHeaderLabels({"*", "Oznaczenie", "Nazwa PL", "Ilość", "Cena real.",
                                          "VAT", "Wart.net.", "Cena det.", "Rab.", "Linia",
                                          "Indeks", "Stan mag.", "Uwagi"});
  ui_->grid_spr->setColumnCount(4);
  ui_->grid_spr->setHorizontalHeaderLabels({"Netto", "%", "VAT", "Brutto"});
  ui_->pole_pth->setText(q(import_folder(cx_).string()));
  connect(ui_->grid_pl, &QTableWidget::currentCellChanged, this, [this](int row) {
    // show_files restores the current cell itself. Without this test that would count as a new
    // choice and load the file again in the middle of the fill.
    if (filling_) return;
    // The model counts files from 1; with no current row, row is -1 and choose gets 0.
    model_.choose(row + 1);
    show_file();
  });
  // Only the name and date columns sort. A click on another header just repaints.
  connect(ui_->grid_pl->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (c == 0) model_.sort_by_name();
    if (c == 2) model_.sort_by_date();
    show_all();
  });
  connect(ui_->grid_s, &QTableWidget::currentCellChanged, this, [this] { show_current_line(); });
  connect(ui_->bt_typ, &QPushButton::clicked, this, [this] {
    model_.switch_kind();
    show_all();
  });
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { rejestruj(); });
  connect(ui_->bt_slow, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "diction"); });
  connect(ui_->bt_zal, &QPushButton::clicked, this, [this] {
    // Only values of the chosen file change here, so the file list is not filled again.
    model_.pokaz_zaliczki();
    show_file();
  });
  connect(ui_->bt_naz, &QPushButton::clicked, this, [this] { toggle_name(); });
  connect(ui_->bt_ktr, &QPushButton::clicked, this, [this] { toggle_contractor(); });
  connect(ui_->ch_usun, &QCheckBox::toggled, this, [this](bool on) { model_.usun_po_rej = on; });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { close(); });
  // The services, remarks and advances boxes: a double click switches each
  // between read-only and editable; nothing typed there is used.
  for (QPlainTextEdit* e : {ui_->pole_usl, ui_->pole_uw1, ui_->pole_uw2, ui_->pole_op})
    e->viewport()->installEventFilter(this);
  show_all();
  set_front_control(ui_->bt_rez);
}

// A text box of this kind receives mouse events on its viewport, so the filter sits there and the
// comparison is with the viewport. Returning true uses up the double click, which would otherwise
// also select a word.
bool ImpPojiWindow::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick)
    for (QPlainTextEdit* box : {ui_->pole_usl, ui_->pole_uw1, ui_->pole_uw2, ui_->pole_op})
      if (o == box->viewport()) {
        box->setReadOnly(!box->isReadOnly());
        return true;
      }
  return ui::Window::eventFilter(o, e);
}

// Placed where Ui::ImpPoji is complete, as the unique_ptr needs to delete it.
ImpPojiWindow::~ImpPojiWindow() = default;

void ImpPojiWindow::show_all() {
  show_files();
  show_file();
}

void ImpPojiWindow::show_files() {
  store::Session& s = *cx_.session;
  filling_ = true;
  const std::string kind = model_.kind();
  ui_->pole_frm->setText(q(kind));
  ui_->lb_dok->setText(model_.sales() ? "Sprzedaż" : "Zakup");
  QTableWidget* g = ui_->grid_pl;
  g->setRowCount(model_.files());
  if (trade::is_open(s, "AK_PL")) {
    // Record numbers start at 1, so 0 can mean that AK_PL stood at its end and there is no place
    // to restore.
    const uint32_t keep = s.eof("AK_PL") ? 0 : s.recno("AK_PL");
    int r = 0;
    int current = -1;
    // The walk follows the cursor's current order, so r is a position in the list and not a record
    // number. The row to select is therefore found by comparing record numbers on the way.
    for (s.go_top("AK_PL"); !s.eof("AK_PL"); s.skip(1, "AK_PL"), ++r) {
      if (s.recno("AK_PL") == keep) current = r;
      const QString cells[] = {q(text::rtrim(trade::txt(s, "AK_PL", "nazwa"))),
                               q(text::number_text(trade::num(s, "AK_PL", "rozmiar"), 0)),
                               q(text::dtoc(trade::val(s, "AK_PL", "data").date())),
                               q(trade::txt(s, "AK_PL", "godzina")), QString()};
      for (int c = 0; c < 5; ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The loop ends past the last record; without this the cursor would no longer stand on the
    // file it was on before the repaint.
    if (keep) s.go(keep, "AK_PL");
    if (current >= 0) g->setCurrentCell(current, 0);
  }
  filling_ = false;
}

void ImpPojiWindow::show_file() {
  const ImportValues& v = model_.values();
  ui_->pole_plk->setText(q(v.pole_plk));
  ui_->df_s->setText(q(text::dtoc(v.df_s)));
  ui_->tr_s->setText(q(text::dtoc(v.tr_s)));
  // With no file chosen a zero is shown as a bare "0"; in other cases the number is formatted to a
  // width of 6.
  ui_->fr_s->setText(q(v.fr_s == 0 && model_.chosen().empty() ? "0" : text::str(v.fr_s, 6)));
  ui_->ft_s->setText(q(v.ft_s));
  ui_->wl_s->setText(q(v.wl_s));
  const bool pln = v.wl_s == "PLN";
  ui_->wl_s->setStyleSheet(pln ? "" : "color: red; font-weight: bold;");
  ui_->lb_razem->setText(q("Razem (" + v.wl_s + ")"));
  // The label appears only for kind IAP with a type that is neither empty nor "I". Type "C" reads
  // KOREKTA and whatever else is left reads WYDANIE RW.
  const bool kor = model_.kind() == "IAP" && !v.ft_s.empty() && v.ft_s != "I";
  ui_->lb_kor->setVisible(kor);
  ui_->lb_kor->setText(v.ft_s == "C" ? "KOREKTA" : "WYDANIE RW");
  ui_->pole_ktr_kod->setText(q(v.ktr_kod));
  ui_->pole_ktr_naz->setText(q(v.ktr_nazwa));
  ui_->kod_s->setText(q(text::str(v.kod_s, 6)));
  QLineEdit* names[] = {ui_->pole_n1, ui_->pole_n2, ui_->pole_n3, ui_->pole_n4};
  for (int i = 0; i < 4; ++i) names[i]->setText(q(v.nazwa[i]));
  ui_->pole_nip->setText(q(v.nip));
  // A contractor code of 0 leaves nothing to save the names under, so the button is off.
  ui_->bt_ktr->setEnabled(v.kod_s != 0);
  ui_->lb_kurs->setText(q(v.rate_info));
  ui_->lb_kurs->setStyleSheet(v.rate_info.empty() ? "" : "color: red;");
  ui_->pole_odpr->setText(q(v.customs_doc));
  ui_->pole_odpr_dt->setText(q(text::dtoc(v.customs_date)));
  // The model's own notice comes first; the stock notice shows only when that one is empty.
  ui_->lb_notice->setText(q(
      !model_.notice().empty() ? model_.notice()
                               : (v.stock_notice ? "stan magazynu uniemożliwia rejestrację" : "")));
  std::string log;
  for (const std::string& l : v.log) log += l + "\n";
  ui_->pole_log->setPlainText(q(log));
  ui_->pole_usl->setPlainText(q(v.services));
  ui_->pole_op->setPlainText(q(model_.advances().box));
  ui_->lb_brutto->setText(amount(v.br_s) + " brutto");
  ui_->pole_razem->setText(amount(model_.to_pay()));
  ui_->bt_rej->setEnabled(model_.register_enabled());
  ui_->bt_zal->setEnabled(model_.advances_enabled());
  ui_->lb_netto->setText(q(model_.net_caption()));
  // The order matters: show_current_line reads the current row of the grid that show_lines has
  // just rebuilt.
  show_lines();
  show_vat();
  show_current_line();
}

void ImpPojiWindow::show_lines() {
  store::Session& s = *cx_.session;
  QTableWidget* g = ui_->grid_s;
  // Emptied before the check, so lines of an earlier file do not stay on screen when TMP_S is not
  // open. It also drops the current row.
  g->setRowCount(0);
  if (!trade::is_open(s, "TMP_S")) return;
  trade::AreaGuard area(cx_);
  const bool iap = model_.kind() == "IAP";
  int r = 0;
  for (s.go_top("TMP_S"); !s.eof("TMP_S"); s.skip(1, "TMP_S"), ++r) {
    auto n = [&s](const char* f) { return trade::num(s, "TMP_S", f); };
    auto t = [&s](const char* f) { return q(text::rtrim(trade::txt(s, "TMP_S", f))); };
    const double il = n("ilosc");
    // A line with quantity 0 leaves the VAT and net value cells blank. Otherwise the net value is
    // price times quantity rounded to 2 places: cenar 3.33 and ilosc 3 give 9.99.
    const QString cells[] = {
        q(text::number_text(n("typ"), 0)),
        t("kod_prod"),
        t("nazwa"),
        q(text::number_text(il, 2)),
        q(text::number_text(n("cenar"), 2)),
        il == 0 ? QString() : q(vat_text(static_cast<int>(n("vat_p")))),
        il == 0 ? QString() : q(text::number_text(text::r2(n("cenar") * il), 2)),
        q(text::number_text(n("cenas"), 2)),
        q(text::number_text(n("rabat"), 2)),
        q(text::number_text(n("linia"), 0)),
        q(text::number_text(n("indeks"), 0)),
        q(text::number_text(n("stan"), 3)),
        t("uwagi")};
    // Marks lines asking for more than the stock, for kind IAP and typ 2 only. Quantity 5 against
    // stan 3 is yellow, 5 against 5 stays grey.
    const bool yellow = iap && n("typ") == 2 && il > n("stan");
    g->insertRow(r);
    for (int c = 0; c < 13; ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      it->setBackground(yellow ? QColor(255, 255, 160) : QColor(211, 211, 211));
      g->setItem(r, c, it);
    }
  }
  // The grid had no current row after the reset, so this fires currentCellChanged and fills the
  // index and name boxes from the first line. With no lines nothing fires, and show_file's own
  // call to show_current_line clears them.
  if (r > 0) g->setCurrentCell(0, 0);
}

void ImpPojiWindow::show_vat() {
  store::Session& s = *cx_.session;
  QTableWidget* g = ui_->grid_spr;
  // Cleared first for the same reason as the goods grid: a closed TMP_SPR has to give an empty
  // summary.
  g->setRowCount(0);
  if (!trade::is_open(s, "TMP_SPR")) return;
  trade::AreaGuard area(cx_);
  int r = 0;
  for (s.go_top("TMP_SPR"); !s.eof("TMP_SPR"); s.skip(1, "TMP_SPR"), ++r) {
    auto n = [&s](const char* f) { return trade::num(s, "TMP_SPR", f); };
    g->insertRow(r);
    const QString cells[] = {
        q(text::number_text(n("netto"), 2)), q(vat_text(static_cast<int>(n("vat_p")))),
        q(text::number_text(n("vat"), 2)), q(text::number_text(n("brutto"), 2))};
    for (int c = 0; c < 4; ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

void ImpPojiWindow::show_current_line() {
  store::Session& s = *cx_.session;
  const int row = ui_->grid_s->currentRow();
  double ind = 0;
  std::string nazwa;
  // Row r is read as record r + 1, which holds as long as show_lines walks TMP_S in record order
  // with none passed over. If there is no row or the move fails, the index stays 0 and the name
  // empty.
  if (row >= 0 && trade::is_open(s, "TMP_S") && s.go(static_cast<uint32_t>(row + 1), "TMP_S")) {
    ind = trade::num(s, "TMP_S", "indeks");
    nazwa = text::rtrim(trade::txt(s, "TMP_S", "nazwa"));
  }
  ui_->pole_ind->setText(q(text::number_text(ind, 0)));
  // While the box is open for editing its text belongs to the user and is not overwritten.
  if (ui_->pole_nazwa->isReadOnly()) ui_->pole_nazwa->setText(q(nazwa));
  // Index 0 means no product stands behind the line, so there is no name to correct.
  ui_->bt_naz->setEnabled(ind != 0);
}

// The box's read-only flag is the whole state: the first press opens it and renames the button,
// the second closes it and saves.
void ImpPojiWindow::toggle_name() {
  if (ui_->pole_nazwa->isReadOnly()) {
    ui_->pole_nazwa->setReadOnly(false);
    ui_->bt_naz->setText("zapisz");
    ui_->pole_nazwa->setFocus();
    return;
  }
  // Has to come before show_lines, because the name box is refreshed from the current line only
  // while it is read-only.
  ui_->pole_nazwa->setReadOnly(true);
  ui_->bt_naz->setText("popraw");
  // The name is saved under the index shown in pole_ind, so that box must still hold the product's
  // number at this point.
  model_.save_goods_name(text::val(ui_->pole_ind->text().toStdString()),
                         ui_->pole_nazwa->text().toStdString());
  show_lines();
}

void ImpPojiWindow::toggle_contractor() {
  QLineEdit* boxes[] = {ui_->pole_n1, ui_->pole_n2, ui_->pole_n3, ui_->pole_n4, ui_->pole_nip};
  // The NIP box answers for all five, which are opened and closed together and so cannot disagree.
  if (ui_->pole_nip->isReadOnly()) {
    for (QLineEdit* e : boxes) e->setReadOnly(false);
    ui_->bt_ktr->setText("zapisz");
    return;
  }
  for (QLineEdit* e : boxes) e->setReadOnly(true);
  ui_->bt_ktr->setText("popraw");
  const std::string n[4] = {ui_->pole_n1->text().toStdString(), ui_->pole_n2->text().toStdString(),
                            ui_->pole_n3->text().toStdString(), ui_->pole_n4->text().toStdString()};
  // The boxes are not repainted after saving; they keep the typed text until the next show_file.
  model_.save_contractor(n, ui_->pole_nip->text().toStdString());
}

void ImpPojiWindow::rejestruj() {
  // The button's state, set in show_file from register_enabled(), is the gate here too, so a call
  // that does not come from a click obeys it as well.
  if (!ui_->bt_rej->isEnabled()) return;
  model_.zarejestruj();
  // Both the file list and the chosen file are shown again, since registering may change either.
  show_all();
}

void register_imp_poji(Registry& r) {
  ui::add_window_class(r, "imp_poji", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Opened without an argument, the window starts in mode "I".
    auto* w = new ImpPojiWindow(cx, a.empty() ? std::string("I") : a[0].text());
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  ui::add_window_procedure(r, "imp_poji");
}

}  // namespace qel::deliveries
