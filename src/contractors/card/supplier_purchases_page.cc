/*
 * Lists a supplier's purchase lines for a period, prints them and copies them to a file when
 * asked. pokaz reads the lines for the two date boxes into rows_, fills the grid and sets built_;
 * drukuj works from those same rows and does nothing before the first pokaz. The print goes
 * through purchases_document, which puts the rows into a temporary cursor and renders the report
 * layout over it. The caption of the copy box is formed from the supplier code and both dates.
 */
#include "contractors/card/supplier_purchases_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <tuple>

#include "contractors/card/card_grid.h"
#include "contractors/card/consent_form.h"
#include "contractors/card/purchases_page.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "shell/lib/producer_code.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kList = "P_ZAK";

store::FieldDef fd(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

}  // namespace

// Gives nullopt when the layout cannot be read or the cursor cannot be created. The layout is read
// first, so that failure leaves the work areas untouched.
std::optional<report::Document> purchases_document(Context& cx, double, const std::string& supplier,
                                                   Date from, Date to,
                                                   const std::vector<PurchaseRow>& rows) {
  store::Session& s = *cx.session;
  auto layout = report::read_layout(contractors_layouts(cx) / "lista_zak.xml", cx.errors());
  if (!layout) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::current_path();
  store::AreaGuard keep(s);
  // A P_ZAK still open is closed first, so that the alias is free for the new cursor.
  if (const int a = s.area_of(kList)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kList,
                       {fd("DATA", 'D', 8), fd("DOKUMENT", 'C', 20), fd("DOKUMENT_K", 'C', 20),
                        fd("Z_DNIA", 'D', 8), fd("INDEKS", 'N', 8), fd("KOD_PROD", 'C', 20),
                        fd("NAZWA", 'C', 50), fd("ILOSC", 'N', 12, 3), fd("CENAZ", 'N', 12, 3),
                        fd("CENAS", 'N', 12, 3), fd("FLAGA", 'C', 1), fd("KOD_MARKET", 'C', 6)}))
    return std::nullopt;
  for (const PurchaseRow& r : rows) {
    s.append_blank(kList);
    auto cols = supplier_columns(r);
    // Index 5 is the sixth pair, matching KOD_PROD as sixth field of the cursor, so
    // supplier_columns has to keep that order.
    cols[5].second = Value(shell::lib::cnv_prod(cx, r.kod_prod, r.flaga));  // as the grid shows it
    s.replace(kList, cols);
  }
  // The three variables must be set before render runs, and they keep their values afterwards.
  cx.vars->set("d_od", Value(from));
  cx.vars->set("d_do", Value(to));
  cx.vars->set("akt_dost", Value(supplier));
  // Appending leaves the cursor on its last row, so it goes back to the first before rendering.
  s.go_top(kList);
  report::AliasReportData data(cx, {}, kList);
  auto doc = report::render(*layout, data);
  // The cursor can be closed only after render, because data reads from it.
  s.close(s.area_of(kList));
  std::error_code ec;
  // The working folder noted at the start is put back; with ec a failure here does not throw and
  // the document is still returned.
  std::filesystem::current_path(folder, ec);
  return doc;
}

SupplierPurchasesPage::SupplierPurchasesPage(Context& cx, double code, QWidget* parent)
    : CardPage(cx, code, "strona_zakupow_d", parent) {
  auto* lay = new QGridLayout(this);
  const std::string caption =
      "pokaż zakupy - magazyn nr: " + trade::int_text(trade::var_num(cx_, "mag_akt", 1));
  QPushButton* show = page_button(lay, "bt_pokaz", caption.c_str(), 0, 0);
  // period_boxes gives the column in which the print button is placed, after the date boxes.
  const int col = period_boxes(lay, 1, cx_.clock().today());
  QPushButton* druk = page_button(lay, "bt_drukuj_zak", "Drukuj", 0, col);
  copy_ = new QCheckBox("kopia do pliku ", this);
  copy_->setObjectName("ch_kopia");
  copy_->setChecked(true);
  lay->addWidget(copy_, 1, 0, 1, 6);
  list_ = card_grid(this, "lista_zak_d",
                    {"Data", "Dokument", "Podstawa", "Indeks", "Oznaczenie", "Nazwa",
                     QString::fromUtf8("Ilość"), "Cena Z", "Cena S", "Kod mark."});
  lay->addWidget(list_, 2, 0, 1, 6);
  connect(show, &QPushButton::clicked, this, [this] { pokaz(); });
  connect(druk, &QPushButton::clicked, this, [this] { drukuj(); });
  // textEdited fires for typing only, not for values set by code. Typing in zak_do has no such
  // link: its new date reaches the caption at the next click into it, edit of zak_od or pokaz.
  connect(box("zak_od"), &QLineEdit::textEdited, this, [this] { name_copy(); });
  box("zak_do")->installEventFilter(this);
}

bool SupplierPurchasesPage::eventFilter(QObject* watched, QEvent* e) {
  // A click into "do:" names the copy as it stands.
  if (watched == box("zak_do") && e->type() == QEvent::MouseButtonPress) name_copy();
  // The event is passed on, not consumed, so the click still places the cursor in the box.
  return QWidget::eventFilter(watched, e);
}

void SupplierPurchasesPage::name_copy() {
  copy_->setText(QString::fromStdString(
      "kopa do pliku: " +
      supplier_copy_name(cx_, code_, box_date(box("zak_od")), box_date(box("zak_do")))));
}

void SupplierPurchasesPage::pokaz() {
  rows_ =
      document_lines(cx_, Side::Purchases, code_, box_date(box("zak_od")), box_date(box("zak_do")));
  // Set even when no rows came back, so that drukuj can then say there is nothing to print.
  built_ = true;
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows_.size());
  for (const PurchaseRow& r : rows_)
    cells.push_back({text::dtoc(r.data), r.dokument, r.dokument_k, trade::int_text(r.indeks),
                     shell::lib::cnv_prod(cx_, r.kod_prod, r.flaga), r.nazwa, decimals(r.ilosc, 3),
                     decimals(r.cenaz, 2), decimals(r.cenas, 2), r.kod_market});
  fill_grid(list_, cells);
  name_copy();
}

void SupplierPurchasesPage::drukuj() {
  if (!built_) return;
  if (rows_.empty()) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie ma nic do drukowania...", "Nic z tego...", 4);
    return;
  }
  const Date from = box_date(box("zak_od")), to = box_date(box("zak_do"));
  // The copy is written before the print choice, so it does not depend on what is chosen there.
  if (copy_->isChecked()) export_supplier_list(cx_, code_, from, to, rows_);
  // The lambda holds from and to by reference, so it has to run before drukuj returns.
  trade::print_on_chosen(
      cx_, [&] { return purchases_document(cx_, code_, supplier_, from, to, rows_); });
}

}  // namespace qel::contractors
