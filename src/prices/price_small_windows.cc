#include "prices/price_small_windows.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "data/console/has_windows.h"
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
#include "prices/form_kit.h"
#include "prices/price_type.h"
#include "prices/tariffs.h"
#include "prices/vat_rates.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

using kit::q;

template <class W>
void modal_entry(Registry& r, const std::string& name,
                 std::function<QWidget*(Context&, std::vector<Value>&)> make) {
  ui::add_window_class(r, name, make);
  r.add(name, [name, make](Context& cx, std::vector<Value>& a) -> Value {
    if (!data::has_windows()) return Value(false);
    std::unique_ptr<QWidget> w(make(cx, a));
    if (auto* win = qobject_cast<ui::Window*>(w.get())) win->exec_modal();
    return Value(true);
  });
}

}  // namespace

// --- cen_zew_opc

ListOptionsWindow::ListOptionsWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}), cx_(cx), options_(cx) {
  setObjectName("cen_zew_opc");
  setWindowTitle(q("Parametry cenników zewnętrznych"));
  set_escape_closes(true);
  options_.open();
  auto* g = new QGridLayout(this);
  const std::pair<const char*, const char*> rows[] = {
      {"naz", "Nazwa cennika"},
      {"trg", "Położenie foldera z cennikiem"},
      {"src", "Położenie źródłowego pliku tekstowego"},
      {"plk", "Nazwa pliku źródłowego"},
      {"frm", "Typ cennika"},
      {"wal", "Waluta"},
      {"dst", "Dostawca"}};
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    const int col = 1 + (n - 1) * 1;
    kit::label(g, "lbl_nr" + k, k, 0, col);
    ListBlock& b = options_.block(n);
    int row = 1;
    for (auto [key, caption] : rows) {
      if (n == 1) kit::label(g, std::string("lbl_") + key, caption, row, 0);
      ui::TextBox* t = kit::box(g, std::string("cen_") + key + k, row, col);
      boxes_[std::string("cen_") + key + k] = t;
      ++row;
    }
    boxes_["cen_naz" + k]->set_value(b.naz);
    boxes_["cen_trg" + k]->set_value(b.trg);
    boxes_["cen_src" + k]->set_value(b.src);
    boxes_["cen_plk" + k]->set_value(b.plk);
    boxes_["cen_frm" + k]->set_value(b.frm);
    boxes_["cen_frm" + k]->set_upper(true);
    boxes_["cen_frm" + k]->set_width_chars(1);
    boxes_["cen_wal" + k]->set_value(b.wal);
    boxes_["cen_wal" + k]->set_upper(true);
    boxes_["cen_wal" + k]->set_width_chars(3);
    kit::set_number(boxes_["cen_dst" + k], b.dst, 0);
    if (n == 1) kit::label(g, "lbl_pr", "Przedrostki", row, 0);
    for (int p = 0; p < 5; ++p) {
      const std::string name = "cen_pr" + std::to_string(p + 1) + k;
      boxes_[name] = kit::box(g, name, row + p, col);
      boxes_[name]->set_value(b.pr[p]);
      boxes_[name]->setReadOnly(!options_.prefixes_editable(n));
    }
    main_[n - 1] = kit::check(g, "chk_main" + k, "ustaw jako główny", row + 5, col);
    main_[n - 1]->setChecked(b.main);
    connect(main_[n - 1], &QCheckBox::toggled, this, [this, n](bool on) {
      options_.tick_main(n, on);
      for (int i = 1; i <= 4; ++i) {
        const QSignalBlocker hold(main_[i - 1]);
        main_[i - 1]->setChecked(options_.block(i).main);
      }
    });
    connect(boxes_["cen_frm" + k], &QLineEdit::textEdited, this, [this, n] { format_typed(n); });
  }
  kit::label(g, "lbl_typy", "Typy cenników: N, P, C, D, S(G), Z / M, V, U, F, E, I, T", 14, 0, 5);
  QPushButton* ok = kit::button(g, "bt_gotowe", "Gotowe", 15, 3);
  QPushButton* no = kit::button(g, "bt_rezygnacja", "Rezygnacja", 15, 4);
  connect(ok, &QPushButton::clicked, this, [this] { gotowe(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(boxes_["cen_naz1"]);
}

ui::TextBox* ListOptionsWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

void ListOptionsWindow::format_typed(int n) {
  options_.block(n).frm = kit::text_of(boxes_["cen_frm" + std::to_string(n)]);
  for (int p = 1; p <= 5; ++p)
    boxes_["cen_pr" + std::to_string(p) + std::to_string(n)]->setReadOnly(
        !options_.prefixes_editable(n));
}

void ListOptionsWindow::gotowe() {
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    ListBlock& b = options_.block(n);
    b.naz = kit::text_of(boxes_["cen_naz" + k]);
    b.trg = kit::text_of(boxes_["cen_trg" + k]);
    b.src = kit::text_of(boxes_["cen_src" + k]);
    b.plk = kit::text_of(boxes_["cen_plk" + k]);
    b.frm = kit::text_of(boxes_["cen_frm" + k]);
    b.wal = kit::text_of(boxes_["cen_wal" + k]);
    b.dst = kit::number_of(boxes_["cen_dst" + k]);
    for (int p = 0; p < 5; ++p)
      b.pr[p] = kit::text_of(boxes_["cen_pr" + std::to_string(p + 1) + k]);
  }
  options_.save();
  accept();
}

// --- get_cen

PriceTypeWindow::PriceTypeWindow(Context& cx, int bt, int bl, double odb, double nbc,
                                 QWidget* parent)
    : ui::Window(parent), cx_(cx) {
  setObjectName("get_cen");
  setWindowTitle(q("Określ typ ceny"));
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  set_escape_closes(true);
  move(bl - 200, bt + 60);
  auto* g = new QGridLayout(this);
  const auto on = price_types_enabled(cx, odb, nbc);
  for (size_t i = 0; i < kPriceTypes.size(); ++i) {
    const std::string c = kPriceTypes[i];
    QPushButton* b = kit::button(g, "bt_" + c, c, 0, static_cast<int>(i));
    b->setEnabled(on[i]);
    buttons_[c] = b;
    connect(b, &QPushButton::clicked, this, [this, c] { wybierz(q(c)); });
  }
}

QPushButton* PriceTypeWindow::button(const std::string& caption) const {
  auto it = buttons_.find(caption);
  return it == buttons_.end() ? nullptr : it->second;
}

void PriceTypeWindow::wybierz(const QString& caption) {
  QPushButton* b = button(caption.toStdString());
  if (!b || !b->isEnabled()) return;
  trade::set_var(cx_, "glob_cen", Value(caption.toStdString()));
  accept();
}

// --- vat_zmien

VatChangeWindow::VatChangeWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("vat_zmien");
  setWindowTitle(q("Zmiana stawek VAT - system: " + trade::var_text(cx, "glob_sys", "QEL")));
  set_escape_closes(true);
  auto* g = new QGridLayout(this);
  kit::label(g, "lbl_naglowek", "Zmiana stawek VAT", 0, 0, 3);
  towary = kit::check(g, "chk_towary", "Towary", 1, 0);
  uslugi = kit::check(g, "chk_uslugi", "Usługi", 1, 1);
  towary->setChecked(true);
  uslugi->setChecked(true);
  kit::label(g, "lbl_z", "Zmiana stawki:", 2, 0);
  z_stawki = kit::box(g, "pole_z", 2, 1, 2);
  kit::label(g, "lbl_na", "Na stawkę:", 3, 0);
  na_stawke = kit::box(g, "pole_na", 3, 1, 2);
  kit::label(g, "lbl_p1", "%", 2, 2);
  kit::label(g, "lbl_p2", "%", 3, 2);
  const double a = trade::var_num(cx, "glob_vat_a");
  kit::set_number(z_stawki, a, 0);
  kit::set_number(na_stawke, a, 0);
  bar_ = new QProgressBar();
  bar_->setObjectName("pasek");
  bar_->hide();
  g->addWidget(bar_, 4, 0, 1, 3);
  QPushButton* ok = kit::button(g, "bt_wykonaj", "Wykonaj", 5, 0);
  QPushButton* no = kit::button(g, "bt_rezygnacja", "Rezygnacja", 5, 1);
  connect(ok, &QPushButton::clicked, this, [this] { wykonaj(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
}

void VatChangeWindow::wykonaj() {
  bar_->setValue(0);
  bar_->show();
  vat_zmien(cx_, kit::number_of(z_stawki), kit::number_of(na_stawke), towary->isChecked(),
            uslugi->isChecked(), [this](int p) { bar_->setValue(p); });
  bar_->hide();
}

// --- vat_stw

VatShownWindow::VatShownWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("vat_stw");
  setWindowTitle("Stawki VAT");
  set_escape_closes(true);
  auto* g = new QGridLayout(this);
  kit::label(g, "lbl_naglowek", "Wyświetlane stawki VAT", 0, 0, 8);
  const auto ticks = vat_stw_open(cx);
  for (size_t i = 0; i < kVatRates.size(); ++i) {
    boxes_[i] = kit::check(g, std::string("chk_") + kVatRates[i], kVatRates[i],
                           1 + static_cast<int>(i) / 8, static_cast<int>(i) % 8);
    boxes_[i]->setChecked(ticks[i]);
    if (i >= 13) boxes_[i]->setEnabled(false);
  }
  QPushButton* ok = kit::button(g, "bt_zapisz", "Zapisz", 3, 0, 2);
  QPushButton* no = kit::button(g, "bt_rezygnacja", "Rezygnacja", 3, 2, 2);
  connect(ok, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
}

void VatShownWindow::zapisz() {
  std::array<bool, 16> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = boxes_[i]->isChecked();
  if (vat_stw_save(cx_, t)) accept();
}

// --- get_tr

TariffWindow::TariffWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}), cx_(cx) {
  setObjectName("get_tr");
  setWindowTitle("Taryfy celne");
  auto* outer = new QVBoxLayout(this);
  open_tariffs(cx);
  if (trade::is_open(*cx.session, "CLA")) {
    if (store::WorkArea* wa = cx.session->area(cx.session->area_of("CLA")))
      cx.session->set_order(*wa, 1);
    source_ = std::make_unique<ui::AliasGridSource>(cx, "CLA");
    grid_ = new ui::GridView(*source_, this);
    grid_->setObjectName("Grid1");
    grid_->set_columns(
        {source_->column("taryfa", "Taryfa", 100), source_->column("opis", "Opis", 260),
         source_->column("stawka", q("Cło %"), 60), source_->column("stawka_2", "Pod.gran.%", 70),
         source_->column("podatek", "Akcyza %", 70)});
    grid_->setMinimumSize(600, 240);
    outer->addWidget(grid_);
    connect(grid_, &ui::GridView::row_changed, this, [this] { przegladaj(); });
    connect(grid_, &ui::GridView::row_activated, this, [this] { wybierz(); });
  }
  auto* g = new QGridLayout();
  outer->addLayout(g);
  const std::pair<const char*, const char*> fields[] = {{"pole_taryfa", "Taryfa"},
                                                        {"pole_opis", "Opis"},
                                                        {"pole_clo", "Cło"},
                                                        {"pole_podgr", "Pod.gr."},
                                                        {"pole_akcyza", "Akcyza:"}};
  int row = 0;
  for (auto [name, caption] : fields) {
    kit::label(g, std::string("lbl_") + name, caption, row, 0);
    boxes_[name] = kit::box(g, name, row, 1);
    ++row;
  }
  boxes_["pole_taryfa"]->setInputMask("9999.99.99.9");
  const std::tuple<const char*, const char*, void (TariffWindow::*)()> acts[] = {
      {"bt_nowy", "Nowy wpis", &TariffWindow::nowy_wpis},
      {"bt_usun", "Usuń wpis", nullptr},
      {"bt_zapamietaj", "Zapamiętaj", &TariffWindow::zapamietaj},
      {"bt_skoryguj", "Skoryguj", &TariffWindow::skoryguj},
      {"bt_koniec", "Koniec", nullptr}};
  int col = 0;
  for (auto [name, caption, act] : acts) {
    buttons_[name] = kit::button(g, name, caption, row, col++);
    if (act)
      connect(buttons_[name], &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  }
  connect(buttons_["bt_koniec"], &QPushButton::clicked, this, [this] { reject(); });
  set_escape([] {});  // Esc does nothing
  przegladaj();
  buttons_["bt_usun"]->setEnabled(false);
}

TariffWindow::~TariffWindow() = default;

ui::TextBox* TariffWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* TariffWindow::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void TariffWindow::mode(bool edit) {
  for (auto& [name, b] : boxes_) b->setReadOnly(!edit);
  buttons_["bt_zapamietaj"]->setEnabled(edit);
  buttons_["bt_nowy"]->setEnabled(!edit);
}

void TariffWindow::przegladaj() {
  Tariff t = current_tariff(cx_);
  boxes_["pole_taryfa"]->set_value(t.taryfa);
  boxes_["pole_opis"]->set_value(text::rtrim(t.opis));
  kit::set_number(boxes_["pole_clo"], t.stawka, 2);
  kit::set_number(boxes_["pole_podgr"], t.stawka_2, 2);
  kit::set_number(boxes_["pole_akcyza"], t.podatek, 2);
  mode(false);
}

void TariffWindow::skoryguj() {
  mode(true);
}

void TariffWindow::nowy_wpis() {
  boxes_["pole_taryfa"]->set_value("");
  boxes_["pole_opis"]->set_value("");
  for (const char* n : {"pole_clo", "pole_podgr", "pole_akcyza"}) kit::set_number(boxes_[n], 0, 2);
  mode(true);
  boxes_["pole_taryfa"]->setFocus();
}

void TariffWindow::zapamietaj() {
  std::string code = kit::text_of(boxes_["pole_taryfa"]);
  if (text::alltrim(code) == "...") code.clear();
  Tariff t{code, kit::text_of(boxes_["pole_opis"]), kit::number_of(boxes_["pole_clo"]),
           kit::number_of(boxes_["pole_podgr"]), kit::number_of(boxes_["pole_akcyza"])};
  if (!save_tariff(cx_, t)) return;
  buttons_["bt_usun"]->setEnabled(true);
  buttons_["bt_skoryguj"]->setEnabled(true);
  if (grid_) {
    grid_->refresh();
    grid_->show_current();
    grid_->setFocus();
  }
  przegladaj();
}

void TariffWindow::wybierz() {
  choose_tariff(cx_);
  accept();
}

void register_small_windows(Registry& r) {
  using A = std::vector<Value>&;
  modal_entry<ListOptionsWindow>(
      r, "cen_zew_opc", [](Context& cx, A) -> QWidget* { return new ListOptionsWindow(cx); });
  modal_entry<PriceTypeWindow>(r, "get_cen", [](Context& cx, A a) -> QWidget* {
    Args args(a);
    return new PriceTypeWindow(cx, args.whole(0), args.whole(1), args.number(3), args.number(4));
  });
  modal_entry<VatChangeWindow>(r, "vat_zmien",
                               [](Context& cx, A) -> QWidget* { return new VatChangeWindow(cx); });
  modal_entry<VatShownWindow>(r, "vat_stw",
                              [](Context& cx, A) -> QWidget* { return new VatShownWindow(cx); });
  modal_entry<TariffWindow>(r, "get_tr",
                            [](Context& cx, A) -> QWidget* { return new TariffWindow(cx); });
}

}  // namespace qel::prices
