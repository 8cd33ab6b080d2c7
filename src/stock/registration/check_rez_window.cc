// The window "Rezerwacja dostawy" over the model of check_rez.h: the
// delivery, the customer proposals and the service proposals of the item
// chosen in the first grid; only the two buttons close it.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/text/format.h"
#include "platform/ui/window.h"
#include "platform/ui/window_registry.h"
#include "stock/registration/check_rez.h"

namespace qel::stock {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString amount(double v, bool blank_zero = false) {
  if (blank_zero && v == 0) return {};
  return q(text::str(v, 12, 3)).trimmed();
}

class CheckRezWindow : public ui::Window {
 public:
  CheckRezWindow(Context& cx, const std::string& ops)
      : ui::Window(nullptr, ui::WindowStyle{true, false, false, false}), model_(cx, ops) {
    setObjectName("check_rez");
    auto* lay = new QVBoxLayout(this);
    auto table = [&](const char* name, const QStringList& heads) {
      auto* t = new QTableWidget(0, heads.size(), this);
      t->setObjectName(name);
      t->setHorizontalHeaderLabels(heads);
      t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
      return t;
    };
    lay->addWidget(new QLabel("Dostawa", this));
    grid1_ = table("Grid1", {"Indeks", "Nazwa", "Oznaczenie", "wg zam.", "Dostawa", "Zam.ind.",
                             "Serwis", "Pozostaje", "Brakuje"});
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(grid1_);
    lay->addWidget(new QLabel("Zamówienia indywidualne", this));
    grid2_ =
        table("Grid2", {"Indeks", "Indeks pierw.", "Oznacz.pierw.", "Kontrakt", "Przeznaczenie",
                        "Stat.", "Ilość", "Rezerw.", "Dodaj do rez.", "Uwagi"});
    lay->addWidget(grid2_);
    lay->addWidget(new QLabel("Zlecenia otwarte w serwisie", this));
    grid3_ = table("Grid3", {"Indeks", "Indeks pierw.", "Oznacz.pierw.", "Przeznaczenie", "Ilość",
                             "Rezerw.", "Dodaj do rez.", "Uwagi"});
    lay->addWidget(grid3_);
    lab_vud_ = new QLabel("System serwisowy nie jest dostępny", this);
    lab_vud_->setObjectName("lab_vud");
    lab_info_ = new QLabel(this);
    lab_info_->setObjectName("lab_info");
    lay->addWidget(lab_vud_);
    lay->addWidget(lab_info_);
    auto* row = new QHBoxLayout;
    pok_ = new QPushButton("pokaż kontrowersyjne", this);
    pok_->setObjectName("bt_pok");
    auto* cancel = new QPushButton("Rezygnacja z rezerwacji", this);
    cancel->setObjectName("Command1");
    auto* save = new QPushButton("Zakończ edycję dostawy i zapisz rezerwacje", this);
    save->setObjectName("Command2");
    row->addWidget(pok_);
    row->addWidget(cancel);
    row->addWidget(save);
    lay->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(save, &QPushButton::clicked, this, [this] {
      model_.save();
      done(1);
    });
    connect(pok_, &QPushButton::clicked, this, [this] {
      only_controversial_ = !only_controversial_;
      pok_->setText(only_controversial_ ? "pokaż wszystkie" : "pokaż kontrowersyjne");
      pok_->setStyleSheet(only_controversial_ ? "background-color: rgb(0,255,0)" : "");
      fill();
    });
    connect(grid1_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
      if (r >= 0 && r < static_cast<int>(shown_rows_.size())) {
        model_.filtr(model_.dk[shown_rows_[r]].indeks);
        fill_proposals();
      }
    });
    connect(grid2_, &QTableWidget::cellChanged, this,
            [this](int r, int c) { edited(false, r, c); });
    connect(grid3_, &QTableWidget::cellChanged, this, [this](int r, int c) { edited(true, r, c); });
    set_escape([] {});  // no close box: only the two buttons end it
    model_.open();
    setWindowTitle(q(model_.caption()));
    lab_vud_->setVisible(!model_.vud_ok());
    lab_info_->setText(q(model_.info()));
    pok_->setEnabled(model_.controversial());
    fill();
  }

  CheckRez& model() { return model_; }

 private:
  void fill() {
    filling_ = true;
    shown_rows_.clear();
    for (size_t i = 0; i < model_.dk.size(); ++i) {
      const DeliveryRow& r = model_.dk[i];
      if (!only_controversial_ || r.brakuje != 0 || r.pozostaje < 0) shown_rows_.push_back(i);
    }
    grid1_->setRowCount(static_cast<int>(shown_rows_.size()));
    for (size_t k = 0; k < shown_rows_.size(); ++k) {
      const DeliveryRow& r = model_.dk[shown_rows_[k]];
      const QStringList cells = {
          amount(r.indeks),       q(r.nazwa),    q(r.kod_prod), q(r.nr_zam),
          amount(r.ilosc),        amount(r.zam), amount(r.ser), amount(r.pozostaje, true),
          amount(r.brakuje, true)};
      const QColor colour = r.pozostaje < 0           ? QColor(255, 0, 0)
                            : r.zmk || r.brakuje != 0 ? QColor(255, 255, 0)
                                                      : QColor(224, 224, 224);
      for (int c = 0; c < cells.size(); ++c) {
        auto* it = new QTableWidgetItem(cells[c]);
        it->setBackground(colour);
        grid1_->setItem(static_cast<int>(k), c, it);
      }
    }
    filling_ = false;
    fill_proposals();
  }

  void fill_proposals() {
    filling_ = true;
    auto put = [&](QTableWidget* g, const std::vector<ProposalRow>& rows, bool service,
                   std::vector<size_t>& index) {
      index.clear();
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].indeks == model_.shown()) index.push_back(i);
      g->setRowCount(static_cast<int>(index.size()));
      for (size_t k = 0; k < index.size(); ++k) {
        const ProposalRow& p = rows[index[k]];
        QStringList cells = {amount(p.indeks), amount(p.indeks_z, true), q(p.kod_prod_z)};
        if (!service) cells << q(p.kontr_kat);
        cells << q(p.opis);
        if (!service) cells << q(p.status);
        cells << amount(p.ilosc) << amount(p.rezerwacja) << amount(p.dopisz) << q(p.uwagi);
        const int edit = service ? 6 : 8;
        for (int c = 0; c < cells.size(); ++c) {
          auto* it = new QTableWidgetItem(cells[c]);
          if (c != edit) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
          g->setItem(static_cast<int>(k), c, it);
        }
      }
    };
    put(grid2_, model_.dz, false, dz_rows_);
    if (model_.vud_ok()) put(grid3_, model_.ds, true, ds_rows_);
    filling_ = false;
  }

  void edited(bool service, int r, int c) {
    if (filling_ || c != (service ? 6 : 8)) return;
    const std::vector<size_t>& index = service ? ds_rows_ : dz_rows_;
    if (r < 0 || r >= static_cast<int>(index.size())) return;
    QTableWidget* g = service ? grid3_ : grid2_;
    QString t = g->item(r, c)->text().trimmed();
    t.replace(',', '.');
    model_.edit(service, index[r], t.toDouble());
    fill();
  }

  CheckRez model_;
  QTableWidget *grid1_, *grid2_, *grid3_;
  QLabel *lab_vud_, *lab_info_;
  QPushButton* pok_;
  std::vector<size_t> shown_rows_, dz_rows_, ds_rows_;
  bool only_controversial_ = false;
  bool filling_ = false;
};

}  // namespace

Value open_check_rez(Context& cx, const std::string& ops_pz) {
  CheckRezWindow w(cx, ops_pz);
  if (cx.windows) cx.windows->adopt(&w);
  w.exec_modal();
  return Value(true);
}

}  // namespace qel::stock
