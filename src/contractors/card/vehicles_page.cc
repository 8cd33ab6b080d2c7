/*
 * Shows a customer's vehicles, the service orders of the chosen vehicle and the parts lines of the
 * chosen order in three linked grids. The data object does the choosing and holds the lists; the
 * page copies them into the grids. A row change in one of the two upper grids first tells the data
 * object the new row, then redraws what lies below. Drawing cascades downwards, so showing the
 * vehicles also shows orders and lines.
 */
#include "contractors/card/vehicles_page.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "contractors/card/card_grid.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::contractors {

VehiclesPage::VehiclesPage(Context& cx, double code, QWidget* parent)
    : CardPage(cx, code, "strona_pojazdow", parent), data_(cx) {
  auto* lay = new QVBoxLayout(this);
  poj_ = card_grid(this, "lista_poj",
                   {"Pozycja", "Marka", "Typ mdl.", "Model", "Wersja", "Num.rej.", "Num.VIN",
                    "Num.silnika", QString::fromUtf8("Właściciel"), "Dat.rej.", "Status"});
  zlc_ = card_grid(this, "lista_zlc", {"Zlecenie", "z dnia", "Licznik", "Rodzaj", "Uwagi"});
  rez_ =
      card_grid(this, "lista_rez",
                {"Indeks", "Oznaczenie", "Nazwa", QString::fromUtf8("Ilość"), "Mag.", "Rezerwacja",
                 "RW sprz.", "Realizacja", "Info", "Cena det.", "Cena nett.", "Uwagi"});
  auto* nowy = new QPushButton("Nowy pojazd", this);
  nowy->setObjectName("bt_nowy_pojazd");
  nowy->setAutoDefault(false);
  lay->addWidget(poj_);
  lay->addWidget(nowy);
  lay->addWidget(zlc_);
  lay->addWidget(rez_);
  connect(nowy, &QPushButton::clicked, this, [this] { nowy_pojazd(); });
  // A move along the columns of one row also fires this signal, so r == prev is skipped; r is -1
  // when the grid has no current cell. data_ must be told first, because show_orders draws
  // whatever data_.orders() holds by then.
  connect(poj_, &QTableWidget::currentCellChanged, this, [this](int r, int, int prev, int) {
    if (r < 0 || r == prev) return;
    data_.choose_vehicle(r);
    show_orders();
  });
  connect(zlc_, &QTableWidget::currentCellChanged, this, [this](int r, int, int prev, int) {
    if (r < 0 || r == prev) return;
    data_.choose_order(r);
    show_lines();
  });
}

void VehiclesPage::fill() {
  data_.fill(code_);
  show_vehicles();
}

void VehiclesPage::show_vehicles() {
  std::vector<std::vector<std::string>> rows;
  std::vector<QColor> colours;
  for (const Vehicle& v : data_.vehicles()) {
    rows.push_back({trade::int_text(v.pozycja), v.marka, v.model_typ, v.model, v.wersja,
                    v.nr_rej_pl, v.nr_nadwoz, v.nr_silnika, v.owner,
                    v.dat_rej_pl.empty() ? "" : text::dtoc(v.dat_rej_pl),
                    v.tw == "T" ? "pr.loj." : ""});
    colours.push_back(v.wlasny == "T" ? QColor(255, 255, 0) : QColor(240, 240, 240));
  }
  fill_grid(poj_, rows, colours);
  // data_.fill has already chosen the first vehicle, so the highlight is set with signals blocked;
  // otherwise the handler would choose row 0 again and draw the lower grids twice.
  if (!rows.empty()) {
    QSignalBlocker b(poj_);
    poj_->setCurrentCell(0, 0);
  }
  show_orders();
}

void VehiclesPage::show_orders() {
  std::vector<std::vector<std::string>> rows;
  std::vector<QColor> colours;
  for (const ServiceOrder& o : data_.orders()) {
    rows.push_back({trade::int_text(o.zlecenie), o.data.empty() ? "" : text::dtoc(o.data),
                    trade::int_text(o.licznik), order_kind_text(o.typ_zlec),
                    order_remarks_text(o)});
    colours.push_back(o.status == "N"   ? QColor(0, 255, 0)
                      : o.status == "S" ? QColor(192, 192, 192)
                                        : QColor(240, 240, 240));
  }
  fill_grid(zlc_, rows, colours);
  if (!rows.empty()) {
    QSignalBlocker b(zlc_);
    zlc_->setCurrentCell(0, 0);
  }
  show_lines();
}

void VehiclesPage::show_lines() {
  std::vector<std::vector<std::string>> rows;
  std::vector<QColor> colours;
  const bool active = data_.order_active();
  for (const PartsLine& l : data_.lines()) {
    // Cells follow the headings set in the constructor, so cenas comes before cenar. The dash is
    // always added: remarks "pilne" give "pilne - ", and empty remarks with ext_op T give " -
    // pozycja tymczasowa".
    rows.push_back(
        {trade::int_text(l.indeks), l.kod_prod, l.nazwa, decimals(l.ilosc, 3),
         line_warehouse_text(l), decimals(l.rezerwacja, 3), decimals(l.gotowe, 3),
         decimals(l.realizacja, 3), line_info_text(l), decimals(l.cenas, 2), decimals(l.cenar, 2),
         text::alltrim(l.uwagi) + " - " + (l.ext_op == "T" ? "pozycja tymczasowa" : "")});
    // The order's state outranks the line's: a G line is green in an active order and white
    // otherwise. In an active order a state that is neither G nor R, such as W, is grey.
    colours.push_back(!active            ? QColor(255, 255, 255)
                      : l.stat_il == "G" ? QColor(0, 255, 0)
                      : l.stat_il == "R" ? QColor(255, 0, 0)
                                         : QColor(240, 240, 240));
  }
  fill_grid(rez_, rows, colours);
}

void VehiclesPage::nowy_pojazd() {
  {
    // The guard ends with this inner block, before fill runs.
    store::AreaGuard keep(cx_);
    shell::lib::run_or_tell(cx_, "new_poj", {Value(code_, 0), Value(text::alltrim(names_))});
  }
  fill();  // a vehicle added there shows at once
}

}  // namespace qel::contractors
