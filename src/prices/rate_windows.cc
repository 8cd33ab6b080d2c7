#include "prices/rate_windows.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "prices/form_kit.h"
#include "prices/rate_table.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

constexpr const char* kRateList = "TK_LIST";
constexpr const char* kNbpList = "TB_NBP";

QDate qdate(Date d) {
  return d.empty() ? QDate() : QDate(d.year(), d.month(), d.day());
}
Date from_qdate(const QDate& d) {
  auto r = Date::from_ymd(d.year(), d.month(), d.day());
  return r ? *r : Date();
}

// A work cursor of TAB_KUR's fields holding `rows`.
void refill(Context& cx, const char* alias, const std::vector<RateEntry>& rows) {
  store::Session& s = *cx.session;
  store::WorkArea* tk = s.area(s.area_of("TAB_KUR"));
  if (!tk) return;
  store::AreaGuard back(s);
  if (!s.area_of(alias)) {
    s.select(0);
    s.create_cursor(alias, tk->table->fields());
  }
  s.zap(alias);
  for (const RateEntry& e : rows) {
    s.append_blank(alias);
    s.replace(alias, {{"waluta", Value(e.waluta)},
                      {"data", Value(e.data)},
                      {"tabela", Value(e.tabela)},
                      {"kurs_kd", Value(e.kurs_kd, 8)},
                      {"kurs_sd", Value(e.kurs_sd, 8)},
                      {"kurs_sr", Value(e.kurs_sr, 8)},
                      {"kurs_kp", Value(e.kurs_kp, 8)},
                      {"kurs_sp", Value(e.kurs_sp, 8)}});
  }
  s.go_top(alias);
}

std::vector<RateEntry> every_rate(Context& cx, const std::string& symbol) {
  std::vector<RateEntry> out;
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  if (!wa) return out;
  store::AreaGuard back(s);
  s.scan(*wa, [&] {
    RateEntry e{trade::txt(s, "TAB_KUR", "waluta"),  trade::val(s, "TAB_KUR", "data").date(),
                trade::txt(s, "TAB_KUR", "tabela"),  trade::num(s, "TAB_KUR", "kurs_kd"),
                trade::num(s, "TAB_KUR", "kurs_sd"), trade::num(s, "TAB_KUR", "kurs_sr")};
    if (symbol.empty() || text::alltrim(e.waluta) == symbol) out.push_back(e);
    return true;
  });
  std::sort(out.begin(), out.end(), [](const RateEntry& a, const RateEntry& b) {
    return std::tie(a.data, a.waluta) > std::tie(b.data, b.waluta);
  });
  return out;
}

void close_alias(Context& cx, const char* alias) {
  if (int a = cx.session->area_of(alias)) cx.session->close(a);
}

}  // namespace

// --- tab_kur

RateWindow::RateWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("tab_kur");
  setWindowTitle(q("Tabela kursów"));
  set_escape([this] { koniec(); });
  auto* outer = new QVBoxLayout(this);
  fill(false);
  if (cx.session->area_of(kRateList)) {
    source_ = std::make_unique<ui::AliasGridSource>(cx, kRateList);
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    grid_->set_columns({source_->column("data", "Data", 80),
                        source_->column("waluta", "Waluta", 50),
                        source_->column("kurs_kd", "Kupno dewiz", 100),
                        source_->column("kurs_sd", "Sprzed.dewiz", 100),
                        source_->column("kurs_sr", q("Kurs średni."), 100),
                        source_->column("tabela", "Tabela", 110)});
    grid_->setMinimumSize(600, 240);
    outer->addWidget(grid_);
    connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
    connect(grid_, &ui::GridView::header_clicked, this, [this](int col) {
      if (col == 1 || col == 2) fill(col == 2);
    });
  }
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> fields[] = {
      {"pole_data", "Data"},   {"pole_waluta", "Waluta:"},    {"pole_tabela", "Tabela"},
      {"pole_kupno", "Kupno"}, {"pole_sprzedaz", "Sprzedaż"}, {"pole_sredni", "Kurs średni"}};
  int row = 0;
  for (auto [name, caption] : fields) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(g, name, row, 1);
    ++row;
  }
  boxes_["pole_data"]->set_value(text::dtoc(cx.clock().today()));
  boxes_["pole_waluta"]->set_upper(true);
  boxes_["pole_waluta"]->set_width_chars(3);
  for (const char* n : {"pole_kupno", "pole_sprzedaz", "pole_sredni"})
    kit::set_number(boxes_[n], 0, 8);
  const std::tuple<const char*, const char*, void (RateWindow::*)()> acts[] = {
      {"bt_zapisz", "Zapisz ", &RateWindow::zapisz},
      {"bt_usun", "usuń", &RateWindow::usun},
      {"bt_nbp", "Pokaż pełną tabelę NBP", &RateWindow::pelna_tabela},
      {"bt_koniec", "Koniec", &RateWindow::koniec}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    QPushButton* b = kit::button(g, name, caption, row, col++);
    connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  }
  auto_ = kit::check(g, "chk_auto", "pobieranie automat.", row + 1, 0, 2);
  cennik_ = kit::check(g, "chk_cennik", "wykorzystuj tabelę do liczenia cen", row + 1, 2, 2);
  auto_->setChecked(text::alltrim(trade::var_text(cx, "wal_auto")) == "T");
  cennik_->setChecked(text::alltrim(trade::var_text(cx, "wal_cennik")) == "T");
  connect(auto_, &QCheckBox::toggled, this,
          [this](bool on) { set_rate_switch(cx_, "wal_auto", on); });
  connect(cennik_, &QCheckBox::toggled, this,
          [this](bool on) { set_rate_switch(cx_, "wal_cennik", on); });
}

RateWindow::~RateWindow() {
  finish();
}

ui::TextBox* RateWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

void RateWindow::fill(bool by_currency) {
  refill(cx_, kRateList, listed_rates(cx_, by_currency));
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

void RateWindow::wiersz() {
  store::Session& s = *cx_.session;
  if (!s.area_of(kRateList) || s.eof(kRateList)) return;
  boxes_["pole_data"]->set_value(text::dtoc(trade::val(s, kRateList, "data").date()));
  boxes_["pole_waluta"]->set_value(trade::txt(s, kRateList, "waluta"));
  boxes_["pole_tabela"]->set_value(text::rtrim(trade::txt(s, kRateList, "tabela")));
  kit::set_number(boxes_["pole_kupno"], trade::num(s, kRateList, "kurs_kd"), 8);
  kit::set_number(boxes_["pole_sprzedaz"], trade::num(s, kRateList, "kurs_sd"), 8);
  kit::set_number(boxes_["pole_sredni"], trade::num(s, kRateList, "kurs_sr"), 8);
  kp_ = trade::num(s, kRateList, "kurs_kp");
  sp_ = trade::num(s, kRateList, "kurs_sp");
}

void RateWindow::zapisz() {
  auto d = text::ctod(kit::text_of(boxes_["pole_data"]));
  RateEntry e{kit::text_of(boxes_["pole_waluta"]),
              d ? *d : Date(),
              kit::text_of(boxes_["pole_tabela"]),
              kit::number_of(boxes_["pole_kupno"]),
              kit::number_of(boxes_["pole_sprzedaz"]),
              kit::number_of(boxes_["pole_sredni"]),
              kp_,
              sp_};
  if (save_rate(cx_, e)) {
    fill(true);
    if (grid_) grid_->setFocus();
  }
}

void RateWindow::usun() {
  auto d = text::ctod(kit::text_of(boxes_["pole_data"]));
  delete_rate(cx_, kit::text_of(boxes_["pole_waluta"]), d ? *d : Date());
  fill(true);
}

void RateWindow::pelna_tabela() {
  setEnabled(false);
  if (const Procedure* p = cx_.registry().find("tab_nbp")) {
    std::vector<Value> none;
    (*p)(cx_, none);
  }
  setEnabled(true);
  all_ = true;
  koniec();
}

void RateWindow::finish() {
  if (closed_) return;
  closed_ = true;
  rebuild_tb_wal(cx_, all_);
  close_alias(cx_, kRateList);
}

void RateWindow::koniec() {
  finish();
  if (is_open()) accept();
}

// --- tab_nbp

NbpWindow::NbpWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), rates_(cx) {
  setObjectName("tab_nbp");
  setWindowTitle(q("Tabela kursów NBP"));
  set_escape([] {});  // no reaction to Esc
  rates_.open();
  auto* outer = new QVBoxLayout(this);
  auto* bg = new QGridLayout();
  outer->addLayout(bg);
  for (int k = 1; k <= kCurrencyButtons; ++k) {
    buttons_[k - 1] = kit::button(bg, "bt_w" + std::to_string(k), "", (k - 1) / 6, (k - 1) % 6);
    connect(buttons_[k - 1], &QPushButton::clicked, this, [this, k] { wybierz(k); });
  }
  fill(rates_.currency());
  source_ = std::make_unique<ui::AliasGridSource>(cx, kNbpList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(
      {source_->column("data", "Data tabeli", 80), source_->column("tabela", "Tabela", 110),
       source_->column("kurs_sr", q("Średni"), 100), source_->column("kurs_kd", "Kupno", 100),
       source_->column("kurs_sd", q("Sprzedaż"), 100), source_->column("waluta", "Waluta", 50)});
  grid_->setMinimumSize(600, 200);
  outer->addWidget(grid_);
  connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> det[] = {{"lbl_symbol", ""},
                                                     {"pole_nazwa", "Nazwa waluty"},
                                                     {"pole_numer", "Numer tabeli"},
                                                     {"pole_data", "Data tabeli"},
                                                     {"pole_kurs", "Kurs średni"}};
  int row = 0;
  for (auto [name, caption] : det) {
    kit::label(g, std::string("cap_") + name, caption, row, 0);
    details_[name] = kit::label(g, name, "", row, 1);
    ++row;
  }
  from_ = new QDateEdit(qdate(rates_.from));
  from_->setObjectName("pole_od");
  to_ = new QDateEdit(qdate(rates_.to));
  to_->setObjectName("pole_do");
  g->addWidget(from_, row, 0);
  g->addWidget(to_, row, 1);
  QPushButton* refresh = kit::button(g, "bt_odswiez", "Odśwież tabelę", row + 1, 0);
  export_ = kit::button(g, "bt_eksport", "Eksport ", row + 1, 1);
  QPushButton* end = kit::button(g, "bt_rezygnacja", "Rezygnacja", row + 1, 2);
  connect(refresh, &QPushButton::clicked, this, [this] { odswiez(); });
  connect(export_, &QPushButton::clicked, this, [this] { eksport(); });
  connect(end, &QPushButton::clicked, this, [this] { accept(); });
  label_buttons();
  wybierz(0);
}

NbpWindow::~NbpWindow() {
  close_alias(cx_, kNbpList);
}

void NbpWindow::label_buttons() {
  const auto& caps = rates_.buttons();
  for (int k = 0; k < kCurrencyButtons; ++k) {
    buttons_[k]->setText(q(caps[k]));
    buttons_[k]->setEnabled(!caps[k].empty());
    QFont f = buttons_[k]->font();
    const std::string sym = text::left(text::ltrim(caps[k]), 3);
    f.setBold(sym == "EUR" || sym == "USD" || sym == "CZK" || sym == "SEK" || sym == "GBP");
    buttons_[k]->setFont(f);
  }
}

void NbpWindow::fill(const std::string& symbol) {
  refill(cx_, kNbpList, every_rate(cx_, symbol));
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
}

// 0 chooses the window's current currency (its opening).
void NbpWindow::wybierz(int k) {
  if (k >= 1 && k <= kCurrencyButtons) rates_.choose(buttons_[k - 1]->text().toStdString());
  const std::string sym = rates_.currency();
  for (QPushButton* b : buttons_)
    kit::mark(b, text::left(text::ltrim(b->text().toStdString()), 3) == sym);
  fill(sym);
  export_->setToolTip(q("Eksport do pliku: " + rates_.export_file().string()));
  wiersz();
}

void NbpWindow::wiersz() {
  store::Session& s = *cx_.session;
  if (!s.area_of(kNbpList) || s.eof(kNbpList)) return;
  const std::string sym = text::alltrim(trade::txt(s, kNbpList, "waluta"));
  details_["lbl_symbol"]->setText(q(sym));
  const std::string name = rates_.name_of(sym);
  if (!name.empty()) details_["pole_nazwa"]->setText(q(name));
  details_["pole_numer"]->setText(q(text::rtrim(trade::txt(s, kNbpList, "tabela"))));
  details_["pole_data"]->setText(q(text::dtoc(trade::val(s, kNbpList, "data").date())));
  details_["pole_kurs"]->setText(
      q(text::number_text(trade::num(s, kNbpList, "kurs_sr"), 8) + " zł / " + sym));
}

void NbpWindow::odswiez() {
  rates_.from = from_qdate(from_->date());
  rates_.to = from_qdate(to_->date());
  rates_.refresh();
  label_buttons();
  fill("");
}

void NbpWindow::eksport() {
  rates_.export_table();
  fill("");
}

void register_rate_windows(Registry& r) {
  using A = std::vector<Value>&;
  for (const char* name : {"tab_kur", "tab_nbp"}) {
    const bool nbp = std::string(name) == "tab_nbp";
    auto make = [nbp](Context& cx, A) -> QWidget* {
      if (nbp) return new NbpWindow(cx);
      return new RateWindow(cx);
    };
    ui::add_window_class(r, name, make);
    r.add(name, [make](Context& cx, A a) -> Value {
      if (!data::has_windows()) return Value(false);
      std::unique_ptr<QWidget> w(make(cx, a));
      if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
      return Value(true);
    });
  }
}

}  // namespace qel::prices
