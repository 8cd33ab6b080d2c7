#include "prices/price_group_windows.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "data/console/has_windows.h"
#include "data/tables/append.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "prices/form_kit.h"
#include "shell/lib/producer_code.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

constexpr const char* kGroupList = "RAB_LIST";
constexpr const char* kSpecialList = "CS_LIST";

store::FieldDef fd(const std::string& name, char type, int len, int dec = 0) {
  store::FieldDef f;
  f.name = name;
  f.type = type;
  f.len = len;
  f.dec = dec;
  return f;
}

void fresh_cursor(Context& cx, const char* alias, const store::Structure& f) {
  store::Session& s = *cx.session;
  store::AreaGuard back(s);
  if (!s.area_of(alias)) {
    s.select(0);
    s.create_cursor(alias, f);
  }
  s.zap(alias);
}

void close_alias(Context& cx, const char* alias) {
  if (int a = cx.session->area_of(alias)) cx.session->close(a);
}

template <class W, class... P>
Value run_modal(Context& cx, P&&... p) {
  if (!data::has_windows()) return Value(false);
  W w(cx, std::forward<P>(p)...);
  if (cx.windows) cx.windows->adopt(&w);
  w.exec_modal();
  return Value(true);
}

}  // namespace

// --- gr_rab

GroupsWindow::GroupsWindow(Context& cx, const std::string& tp, double kto, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      tp_(text::upper(tp)),
      groups_(cx, tp, kto) {
  setObjectName("gr_rab");
  set_escape_closes(true);
  groups_.open();
  setWindowTitle(q(groups_.caption()));
  auto* outer = new QVBoxLayout(this);
  store::Structure f = {fd("INDEKS", 'N', 8), fd("OZNACZENIE", 'C', 6), fd("NAZWA", 'C', 25)};
  for (int i = 1; i <= 9; ++i) f.push_back(fd("GRUPA_" + std::to_string(i), 'N', 15, 3));
  for (const char* n : {"MARZA_1", "MARZA_1A", "MARZA_2", "MARZA_3"})
    f.push_back(fd(n, 'N', 15, 3));
  for (const char* n : {"RABAT_1", "RABAT_2", "RABAT_3"}) f.push_back(fd(n, 'N', 7, 3));
  fresh_cursor(cx, kGroupList, f);
  source_ = std::make_unique<ui::AliasGridSource>(cx, kGroupList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols = {source_->column("indeks", "Grupa", 50),
                                      source_->column("oznaczenie", "Oznaczenie", 70),
                                      source_->column("nazwa", "Nazwa", 160)};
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
    kit::label(g, "lbl_" + name, caption, row % 8, (row / 8) * 2);
    boxes_[name] = kit::box(g, name, row % 8, (row / 8) * 2 + 1);
    ++row;
  }
  boxes_["pole_grupa"]->setReadOnly(true);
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
    if (act)
      connect(buttons_[name], &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  }
  connect(buttons_["bt_rezygnacja"], &QPushButton::clicked, this, [this] { reject(); });
  buttons_["bt_usun"]->setEnabled(groups_.can_delete());
  buttons_["bt_eksportuj"]->setEnabled(groups_.can_export());
  fill();
}

GroupsWindow::~GroupsWindow() {
  close_alias(cx_, kGroupList);
}

ui::TextBox* GroupsWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* GroupsWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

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
  wiersz();
}

void GroupsWindow::wiersz() {
  store::Session& s = *cx_.session;
  boxes_["pole_grupa"]->setReadOnly(true);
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

void GroupsWindow::dodaj() {
  boxes_["pole_grupa"]->setReadOnly(false);
  boxes_["pole_grupa"]->setFocus();
}

void GroupsWindow::zapisz() {
  GroupRow r;
  r.indeks = kit::number_of(boxes_["pole_grupa"]);
  r.oznaczenie = kit::text_of(boxes_["pole_oznaczenie"]);
  r.nazwa = kit::text_of(boxes_["pole_nazwa"]);
  for (int i = 0; i < 9; ++i) r.grupa[i] = kit::number_of(boxes_["pole_g" + std::to_string(i + 1)]);
  r.marza_1 = kit::number_of(boxes_["pole_marza_1"]);
  r.marza_1a = kit::number_of(boxes_["pole_marza_1a"]);
  r.rabat_1 = kit::number_of(boxes_["pole_rabat_1"]);
  if (groups_.save(r)) fill();
}

void GroupsWindow::usun() {
  if (groups_.remove(kit::number_of(boxes_["pole_grupa"]))) fill();
}

void GroupsWindow::eksportuj() {
  groups_.export_file(kit::text_of(boxes_["pole_folder"]));
}

void GroupsWindow::importuj() {
  if (groups_.import_file(kit::text_of(boxes_["pole_folder"]))) fill();
}

// --- ceny_spec

SpecialWindow::SpecialWindow(Context& cx, double ktr, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), prices_(cx, ktr) {
  setObjectName("ceny_spec");
  setWindowTitle("Ceny specjalne");
  set_escape_closes(true);
  auto* outer = new QVBoxLayout(this);
  auto* top = new QGridLayout();
  outer->addLayout(top);
  kit::label(top, "lbl_kontrahent", "Kontrahent:", 0, 0);
  boxes_["pole_kontrahent"] = kit::box(top, "pole_kontrahent", 0, 1);
  klient_ = kit::button(top, "bt_klient", "?", 0, 2);
  connect(klient_, &QPushButton::clicked, this, [this] { klient(); });
  const char* names[] = {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
                         "pole_nip"};
  const char* caps[] = {"", "", "Kod poczt./Miasto:", "Adres:", "NIP"};
  for (int i = 0; i < 5; ++i) {
    kit::label(top, std::string("lbl_") + names[i], caps[i], 1 + i, 0);
    boxes_[names[i]] = kit::box(top, names[i], 1 + i, 1, 0, 2);
  }
  store::Structure f = {fd("KONTRAHENT", 'N', 6), fd("INDEKS", 'N', 8),    fd("NAZWA", 'C', 50),
                        fd("KOD_PROD", 'C', 20),  fd("CENAS", 'N', 11, 3), fd("WALUTA_S", 'C', 3),
                        fd("CENAR", 'N', 11, 3),  fd("WALUTA_R", 'C', 3),  fd("DATA_STR", 'D', 8),
                        fd("DATA_WAZ", 'D', 8)};
  fresh_cursor(cx, kSpecialList, f);
  source_ = std::make_unique<ui::AliasGridSource>(cx, kSpecialList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(
      {source_->column("kontrahent", "Kontrahent", 70), source_->column("indeks", "Indeks", 70),
       source_->column("nazwa", "Nazwa", 160), source_->column("kod_prod", "Oznaczenie", 110),
       source_->column("cenas", "Cena det.", 80), source_->column("waluta_s", "Wal.", 40),
       source_->column("cenar", "Cena hurt..", 80), source_->column("waluta_r", "Waluta", 40),
       source_->column("data_str", "Data od", 80), source_->column("data_waz", "Data do", 80)});
  grid_->setMinimumSize(760, 220);
  outer->addWidget(grid_);
  connect(grid_, &ui::GridView::header_clicked, this, [this](int col) {
    if (col == 1 || col == 2) {
      order_ = col;
      fill();
    }
  });
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> item[] = {{"pole_indeks", "Indeks"},
                                                      {"pole_tnazwa", "Nazwa"},
                                                      {"pole_tnazwa_brd", ""},
                                                      {"pole_kod", "Oznaczenie:"},
                                                      {"pole_jm", "Jedn.m."},
                                                      {"pole_vat", "VAT %"},
                                                      {"pole_cenas", "Cena detaliczna"},
                                                      {"pole_cenar", "Cena hurtowa"},
                                                      {"pole_od", "Termin od:"},
                                                      {"pole_do", "do:"}};
  int row = 0;
  for (auto [name, caption] : item) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(g, name, row, 1);
    ++row;
  }
  for (const char* n :
       {"pole_kontrahent", "pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
        "pole_nip", "pole_tnazwa", "pole_tnazwa_brd", "pole_kod", "pole_jm", "pole_vat"})
    boxes_[n]->setReadOnly(true);
  QPushButton* tow = kit::button(g, "bt_towar", "?", 0, 2);
  connect(tow, &QPushButton::clicked, this, [this] { towar(); });
  connect(boxes_["pole_indeks"], &ui::TextBox::left, this, [this] { indeks_wpisany(); });
  waluta_ = new QComboBox();
  waluta_->setObjectName("pole_waluta");
  waluta_->setEditable(true);
  if (const auto* a = cx.vars->array("tb_wal"))
    for (size_t i = 1; i <= a->rows(); ++i) waluta_->addItem(q(a->item(i)->text()));
  waluta_->setCurrentText("ZLP");
  g->addWidget(waluta_, 6, 2);
  const Date today = cx.clock().today();
  boxes_["pole_od"]->set_value(text::dtoc(today));
  boxes_["pole_do"]->set_value(text::dtoc(today.plus_days(30)));
  const std::tuple<const char*, const char*, void (SpecialWindow::*)()> acts[] = {
      {"bt_dodaj", "Dodaj", &SpecialWindow::dodaj},
      {"bt_usun", "Usuń", &SpecialWindow::usun},
      {"bt_eksport", "Eksport cen", &SpecialWindow::eksport},
      {"bt_koniec", "Koniec", nullptr}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    QPushButton* b = kit::button(g, name, caption, row, col++);
    if (act) connect(b, &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
    if (std::string(name) == "bt_koniec")
      connect(b, &QPushButton::clicked, this, [this] { reject(); });
    if (std::string(name) == "bt_eksport") b->setToolTip(q("eksport do: " + prices_.export_path()));
  }
  show_item(prices_.item(0));
  show_customer();
  fill();
}

SpecialWindow::~SpecialWindow() {
  close_alias(cx_, kSpecialList);
}

ui::TextBox* SpecialWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

void SpecialWindow::show_customer() {
  kit::set_number(boxes_["pole_kontrahent"], prices_.customer(), 0);
  const char* names[] = {"pole_nazwa_1", "pole_nazwa_2", "pole_nazwa_3", "pole_nazwa_4",
                         "pole_nip"};
  for (int i = 0; i < 5; ++i) boxes_[names[i]]->set_value(text::rtrim(prices_.names()[i]));
}

void SpecialWindow::show_item(const ItemShown& it) {
  kit::set_number(boxes_["pole_indeks"], it.indeks, 0);
  boxes_["pole_tnazwa"]->set_value(text::rtrim(it.nazwa));
  boxes_["pole_tnazwa_brd"]->set_value(text::rtrim(it.nazwa_brd));
  boxes_["pole_kod"]->set_value(text::rtrim(it.kod_prod));
  boxes_["pole_jm"]->set_value(text::rtrim(it.jedn_miary));
  kit::set_number(boxes_["pole_vat"], it.vat, 0);
  if (!it.wholesale) kit::set_number(boxes_["pole_cenar"], 0, 3);
  boxes_["pole_cenar"]->setReadOnly(!it.wholesale);
}

void SpecialWindow::fill() {
  store::Session& s = *cx_.session;
  s.zap(kSpecialList);
  for (const SpecialPrice& p : prices_.rows(order_)) {
    s.append_blank(kSpecialList);
    s.replace(kSpecialList, {{"kontrahent", Value(p.kontrahent, 0)},
                             {"indeks", Value(p.indeks, 0)},
                             {"nazwa", Value(p.nazwa)},
                             {"kod_prod", Value(p.kod_prod)},
                             {"cenas", Value(p.cenas, 3)},
                             {"waluta_s", Value(p.waluta_s)},
                             {"cenar", Value(p.cenar, 3)},
                             {"waluta_r", Value(p.waluta_r)},
                             {"data_str", Value(p.data_str)},
                             {"data_waz", Value(p.data_waz)}});
  }
  s.go_top(kSpecialList);
  grid_->refresh();
  grid_->show_current();
}

void SpecialWindow::ustaw_klienta(double code) {
  prices_.set_customer(code);
  show_customer();
  fill();
  klient_->setFocus();
}

void SpecialWindow::klient() {
  klient_->setEnabled(false);
  prices_.pick_customer();
  show_customer();
  fill();
  klient_->setEnabled(true);
  grid_->setFocus();
}

void SpecialWindow::indeks_wpisany() {
  show_item(prices_.item(kit::number_of(boxes_["pole_indeks"])));
}

void SpecialWindow::towar() {
  ItemShown it = prices_.item(kit::number_of(boxes_["pole_indeks"]));
  if (prices_.pick_item(it)) show_item(it);
}

void SpecialWindow::dodaj() {
  auto from = text::ctod(kit::text_of(boxes_["pole_od"]));
  auto to = text::ctod(kit::text_of(boxes_["pole_do"]));
  if (prices_.add(kit::number_of(boxes_["pole_indeks"]), kit::number_of(boxes_["pole_cenas"]),
                  kit::number_of(boxes_["pole_cenar"]), waluta_->currentText().toStdString(),
                  from ? *from : Date(), to ? *to : Date())) {
    fill();
    grid_->setFocus();
  }
}

void SpecialWindow::usun() {
  store::Session& s = *cx_.session;
  if (s.eof(kSpecialList)) return;
  SpecialPrice p;
  p.kontrahent = trade::num(s, kSpecialList, "kontrahent");
  p.indeks = trade::num(s, kSpecialList, "indeks");
  p.nazwa = trade::txt(s, kSpecialList, "nazwa");
  p.kod_prod = trade::txt(s, kSpecialList, "kod_prod");
  p.cenas = trade::num(s, kSpecialList, "cenas");
  p.waluta_s = trade::txt(s, kSpecialList, "waluta_s");
  if (prices_.remove(p)) fill();
}

void SpecialWindow::eksport() {
  prices_.export_file(order_);
}

// --- def_cen

SaleCalcWindow::SaleCalcWindow(Context& cx, const std::string& kr, QWidget* parent)
    : ui::Window(parent), cx_(cx), calc_(cx, kr) {
  setObjectName("def_cen");
  setWindowTitle(q("Kalkulacja cen sprzedaży"));
  set_escape_closes(true);
  auto* outer = new QVBoxLayout(this);
  if (cx.session->area_of("DEFC")) {
    source_ = std::make_unique<ui::AliasGridSource>(cx, "DEFC");
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    auto gross = [this](const char* field) {
      ui::GridColumn c;
      c.compute = [this, f = std::string(field)](const ui::GridRow& r) {
        double v = r.number(f);
        if (calc_.gross()) {
          double vat = r.number("vat");
          v = trade::r2(v * (100 + (vat > 0 ? vat : 0)) / 100);
        }
        return Value(v, 2);
      };
      return c;
    };
    ui::GridColumn kod;
    kod.compute = [this](const ui::GridRow& r) {
      return Value(shell::lib::cnv_prod(cx_, r.text("kod_prod"), r.text("flaga")));
    };
    ui::GridColumn vat;
    vat.compute = [](const ui::GridRow& r) {
      double v = r.number("vat");
      return Value(v >= 0    ? text::pad_left(text::number_text(v, 0), 2) + " %"
                   : v == -1 ? "zw."
                             : "np");
    };
    auto empty_zero = [](const char* f) {
      ui::GridColumn c;
      c.compute = [f = std::string(f)](const ui::GridRow& r) {
        return r.number(f) == 0 ? Value("") : Value(r.number(f), 1);
      };
      return c;
    };
    std::vector<ui::GridColumn> cols = {source_->column("indeks", "Indeks", 70)};
    auto named = [](ui::GridColumn c, const char* header, int w) {
      c.header = q(header);
      c.width = w;
      return c;
    };
    cols.push_back(named(kod, "Oznaczenie", 120));
    cols.push_back(source_->column("nazwa", "Nazwa", 160));
    cols.push_back(source_->column("nazwa_brd", "Nazwa org.", 120));
    cols.push_back(source_->column("jedn_miary", "Jedn.m.", 50));
    cols.push_back(source_->column("cenaz", "Cena zak. PLN", 80));
    cols.push_back(named(gross("cenas"), "Cena spr. (dok)", 80));
    cols.push_back(named(empty_zero("marza"), "Marża dok.", 60));
    cols.push_back(named(gross("cena_pln"), "Cena spr. PLN", 80));
    cols.push_back(named(gross("cena_dew"), "Cena spr.dew.", 80));
    cols.push_back(source_->column("waluta_dew", "Wal.", 40));
    cols.push_back(named(empty_zero("marza2"), "MARŻA AKT.", 70));
    cols.push_back(named(vat, "VAT %", 50));
    grid_->set_columns(std::move(cols));
    grid_->setMinimumSize(900, 220);
    outer->addWidget(grid_);
    connect(grid_, &ui::GridView::row_changed, this, [this] { wiersz(); });
  }
  auto* notes = new QGridLayout();
  outer->addLayout(notes);
  kit::label(notes, "lbl_uwaga1", "kolumna 'cena spr. PLN' oznacza cenę wg cennika złotowego", 0,
             0);
  kit::label(notes, "lbl_uwaga2", "kolumna 'cena spr. dew' oznacza cenę wg cennika dewizowego", 1,
             0);
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> ro[] = {{"pole_indeks", "Indeks"},
                                                    {"pole_kod", "Oznaczenie"},
                                                    {"pole_nazwa", "Nazwa"},
                                                    {"pole_cenaz", "Akt.cena zak.netto"},
                                                    {"pole_srednia", "Średnia cena zakupu"}};
  int row = 0;
  for (auto [name, caption] : ro) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(g, name, row, 1);
    boxes_[name]->setReadOnly(true);
    ++row;
  }
  kit::label(g, "lbl_stan", "Stan aktualny", row, 1);
  kit::label(g, "lbl_nowe", "Nowe ceny", row, 2);
  ++row;
  labels_["lbl_pln"] = kit::label(g, "lbl_pln", "Cena detaliczna", row, 0);
  boxes_["pole_akt_pln"] = kit::box(g, "pole_akt_pln", row, 1);
  boxes_["pole_nowa_pln"] = kit::box(g, "pole_nowa_pln", row, 2);
  kit::label(g, "lbl_pln_wal", "cennik złotowy  PLN", row, 3);
  ++row;
  labels_["lbl_dew"] = kit::label(g, "lbl_dew", "Cena detaliczna", row, 0);
  boxes_["pole_akt_dew"] = kit::box(g, "pole_akt_dew", row, 1);
  boxes_["pole_nowa_dew"] = kit::box(g, "pole_nowa_dew", row, 2);
  boxes_["pole_akt_wal"] = kit::box(g, "pole_akt_wal", row, 3);
  boxes_["pole_nowa_wal"] = kit::box(g, "pole_nowa_wal", row, 4);
  labels_["lbl_kurs"] = kit::label(g, "lbl_kurs", "kurs", row, 5);
  ++row;
  for (const char* n : {"pole_akt_pln", "pole_akt_dew", "pole_akt_wal"})
    boxes_[n]->setReadOnly(true);
  boxes_["pole_nowa_wal"]->set_upper(true);
  boxes_["pole_nowa_wal"]->set_width_chars(3);
  kit::label(g, "lbl_marza", "Aktualna marża", row, 0);
  boxes_["pole_marza"] = kit::box(g, "pole_marza", row, 1);
  boxes_["pole_marza"]->setReadOnly(true);
  kit::label(g, "lbl_proc", "%", row, 2);
  ++row;
  kit::label(g, "lbl_zmiana", "Zmiana", row, 0);
  int col = 1;
  for (double p : {5.0, 10.0, 25.0, 50.0}) {
    const std::string name = "bt_" + text::number_text(p, 0);
    buttons_[name] = kit::button(g, name, text::number_text(p, 0) + " %", row, col++);
    connect(buttons_[name], &QPushButton::clicked, this, [this, p] { zmiana(p); });
  }
  buttons_["bt_gora"] = kit::button(g, "bt_gora", "w górę", row + 1, 1);
  buttons_["bt_dol"] = kit::button(g, "bt_dol", "w dół", row + 1, 2);
  connect(buttons_["bt_gora"], &QPushButton::clicked, this, [this] {
    calc_.set_direction(true);
    kit::mark(buttons_["bt_gora"], true);
    kit::mark(buttons_["bt_dol"], false);
  });
  connect(buttons_["bt_dol"], &QPushButton::clicked, this, [this] {
    calc_.set_direction(false);
    kit::mark(buttons_["bt_gora"], false);
    kit::mark(buttons_["bt_dol"], true);
  });
  kit::mark(buttons_["bt_gora"], true);
  buttons_["bt_zapisz"] = kit::button(g, "bt_zapisz", "Zapisz nową cenę", row + 2, 1, 2);
  connect(buttons_["bt_zapisz"], &QPushButton::clicked, this, [this] { zapisz(); });
  gross_ = kit::check(g, "chk_brutto", "przełącz na ceny z vat-em", row + 2, 3, 2);
  labels_["lbl_brutto"] =
      kit::label(g, "lbl_brutto", "Ceny sprzedaży podane jako \"brutto\"", row + 3, 3, 2);
  labels_["lbl_brutto"]->hide();
  connect(gross_, &QCheckBox::toggled, this, [this](bool on) {
    labels_["lbl_brutto"]->setVisible(on);
    calc_.set_gross(on);
    show_row();
  });
  buttons_["bt_koniec"] = kit::button(g, "bt_koniec", "Koniec", row + 2, 5);
  connect(buttons_["bt_koniec"], &QPushButton::clicked, this, [this] { reject(); });
  for (const char* n : {"pole_nowa_pln", "pole_nowa_dew", "pole_nowa_wal"})
    connect(boxes_[n], &QLineEdit::textEdited, this, [this] { typed(); });
  if (cx.session->area_of("DEFC")) {
    calc_.open();
    show_row();
  }
}

SaleCalcWindow::~SaleCalcWindow() = default;

ui::TextBox* SaleCalcWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* SaleCalcWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void SaleCalcWindow::show_row() {
  filling_ = true;
  store::Session& s = *cx_.session;
  kit::set_number(boxes_["pole_indeks"], trade::num(s, "DEFC", "indeks"), 0);
  boxes_["pole_kod"]->set_value(
      shell::lib::cnv_prod(cx_, trade::txt(s, "DEFC", "kod_prod"), trade::txt(s, "DEFC", "flaga")));
  boxes_["pole_nazwa"]->set_value(text::rtrim(trade::txt(s, "DEFC", "nazwa")));
  kit::set_number(boxes_["pole_cenaz"], trade::num(s, "DEFC", "cenaz"), 2);
  kit::set_number(boxes_["pole_srednia"], calc_.average_cost(), 2);
  kit::set_number(boxes_["pole_akt_pln"], calc_.cur_pln(), 2);
  kit::set_number(boxes_["pole_akt_dew"], calc_.cur_dew(), 2);
  boxes_["pole_akt_wal"]->set_value(calc_.cur_wal());
  kit::set_number(boxes_["pole_nowa_pln"], calc_.new_pln, 2);
  kit::set_number(boxes_["pole_nowa_dew"], calc_.new_dew, 2);
  boxes_["pole_nowa_wal"]->set_value(calc_.new_wal);
  labels_["lbl_kurs"]->setText(q(text::number_text(calc_.rate(), 4) + " zł"));
  kit::set_number(boxes_["pole_marza"], calc_.margin(), 2);
  const bool dew = calc_.currency_applies();
  for (auto [name, on] : {std::pair{"lbl_pln", !dew}, std::pair{"lbl_dew", dew}})
    labels_[name]->setStyleSheet(on ? "color: red; font-weight: bold;" : "");
  kit::mark(buttons_["bt_zapisz"], calc_.changed());
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
  }
  filling_ = false;
}

void SaleCalcWindow::typed() {
  if (filling_) return;
  const std::string wal = kit::text_of(boxes_["pole_nowa_wal"]);
  if (wal != calc_.new_wal) calc_.set_currency(wal);
  calc_.new_pln = kit::number_of(boxes_["pole_nowa_pln"]);
  calc_.new_dew = kit::number_of(boxes_["pole_nowa_dew"]);
  calc_.recompute();
  filling_ = true;
  labels_["lbl_kurs"]->setText(q(text::number_text(calc_.rate(), 4) + " zł"));
  kit::set_number(boxes_["pole_marza"], calc_.margin(), 2);
  kit::mark(buttons_["bt_zapisz"], calc_.changed());
  filling_ = false;
}

void SaleCalcWindow::wiersz() {
  calc_.load();
  show_row();
}

void SaleCalcWindow::zmiana(double percent) {
  calc_.change_by(percent);
  show_row();
}

void SaleCalcWindow::zapisz() {
  typed();
  calc_.save();
  show_row();
}

void register_group_windows(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "gr_rab", [](Context& cx, A a) -> QWidget* {
    Args args(a);
    return new GroupsWindow(cx, args.text(0, "R"), args.number(1));
  });
  r.add("gr_rab", [](Context& cx, A a) -> Value {
    Args args(a);
    return run_modal<GroupsWindow>(cx, args.text(0, "R"), args.number(1));
  });
  ui::add_window_class(r, "ceny_spec", [](Context& cx, A a) -> QWidget* {
    return new SpecialWindow(cx, Args(a).number(0));
  });
  r.add("ceny_spec", [](Context& cx, A a) -> Value {
    if (cx.windows)
      if (auto* open = cx.windows->find_as<SpecialWindow>("csp_obj")) {
        open->ustaw_klienta(Args(a).number(0));
        return Value(true);
      }
    if (!data::has_windows()) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    SpecialWindow w(cx, Args(a).number(0));
    cx.windows->put("csp_obj", &w);
    w.exec_modal();
    return Value(true);
  });
  ui::add_window_class(r, "def_cen", [](Context& cx, A a) -> QWidget* {
    return new SaleCalcWindow(cx, Args(a).text(0, "N"));
  });
  r.add("def_cen", [](Context& cx, A a) -> Value {
    return run_modal<SaleCalcWindow>(cx, Args(a).text(0, "N"));
  });
}

}  // namespace qel::prices
