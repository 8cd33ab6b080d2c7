#include "orders/orders_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/files.h"
#include "orders/printout.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/documents/library.h"
#include "ui_orders_frame.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

const QColor kGreen(0, 255, 0), kYellow(255, 255, 0), kGrey(192, 192, 192), kLight(240, 240, 240);

std::string two(double v) {
  return text::pad_left(trade::int_text(v), 2, '0');
}

// What the stock figures of the line panel are followed by.
std::string stan_more(const CustomerLinePanel& l) {
  return "  " + l.min_max;
}
std::string stan_more(const SupplierLinePanel&) {
  return "";
}

std::string plain_number(const ui::GridRow& r) {
  return text::str(r.number("ZAMOWIENIE"), 6) + "/" + two(r.number("ROK")) + "/" + r.text("OPIS");
}

std::string number_column(const ui::GridRow& r) {
  if (r.text("TYP_ZAM") == "O") return "oferta: " + trade::int_text(r.number("ZAMOWIENIE"));
  return plain_number(r);
}

// The "Numer" column of a header list, as `number` writes it.
ui::GridColumn numer_column(std::string (*number)(const ui::GridRow&)) {
  return {.name = "Column3", .header = "Numer", .compute = [number](const ui::GridRow& r) {
            return Value(number(r));
          }};
}

// The "Dost." column of the customer orders' lists, headed `header`.
ui::GridColumn dost_column(const char* header) {
  return {.name = "Column4", .header = header, .compute = [](const ui::GridRow& r) {
            return Value(text::left(r.text("DOST_SPOS"), 3));
          }};
}

using Columns = std::vector<ui::GridColumn>;

Columns concat(Columns a, const Columns& b, const Columns& c) {
  a.insert(a.end(), b.begin(), b.end());
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

// The header list over its alias; while the window shows the deleted
// headers, every read of the list sees them, and nothing else of the
// program does.
class HeaderSource : public ui::AliasGridSource {
 public:
  HeaderSource(Context& cx, std::string alias, const std::function<bool()>& shown)
      : ui::AliasGridSource(cx, std::move(alias)), cx_(cx), shown_(shown) {}
  template <class F>
  auto with(F f) {
    const DeletedShown view(*cx_.session, shown_ && shown_());
    return f();
  }
  int64_t row_count() override {
    return with([&] { return AliasGridSource::row_count(); });
  }
  int64_t record_at(int64_t pos) override {
    return with([&] { return AliasGridSource::record_at(pos); });
  }
  Value field(int64_t rec, const std::string& name) override {
    return with([&] { return AliasGridSource::field(rec, name); });
  }
  int64_t current_row() override {
    return with([&] { return AliasGridSource::current_row(); });
  }
  bool go_to_row(int64_t pos) override {
    return with([&] { return AliasGridSource::go_to_row(pos); });
  }

 private:
  Context& cx_;
  const std::function<bool()>& shown_;
};

}  // namespace

OrdersFrame::OrdersFrame(Context& cx, const char* head_alias, const char* copy_alias,
                         QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::OrdersFrame>()) {
  ui_->setupUi(this);
  head_src_ = std::make_unique<HeaderSource>(cx_, head_alias, deleted_visible_);
  list_ = new ui::GridView(*head_src_, ui_->box_list);
  list_->setObjectName("grid_zam");
  (new QVBoxLayout(ui_->box_list))->addWidget(list_);
  line_src_ = std::make_unique<ui::AliasGridSource>(cx_, copy_alias);
  lines_ = new ui::GridView(*line_src_, ui_->box_lines);
  lines_->setObjectName("grid_poz");
  (new QVBoxLayout(ui_->box_lines))->addWidget(lines_);
  lines_->installEventFilter(this);
  set_escape_closes(true);
  // "<<>>": the copy in line order or in producer-code order.
  connect(button("bt_sort"), &QPushButton::clicked, this, [this, copy = std::string(copy_alias)] {
    store::Session& s = *cx_.session;
    if (store::WorkArea* wa = s.area(copy)) {
      shell::lib::RecordGuard back(s, copy);
      s.set_order(*wa, s.order_number(*wa) == 1 ? 2 : 1);
    }
    lines_->refresh();
  });
}

bool OrdersFrame::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lines_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    delete_key();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void OrdersFrame::on_right_click(const char* name, std::function<void()> fn) {
  QPushButton* b = button(name);
  b->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(b, &QWidget::customContextMenuRequested, this, [fn = std::move(fn)] { fn(); });
}

OrdersFrame::~OrdersFrame() = default;

QPushButton* OrdersFrame::button(const char* name) const {
  return findChild<QPushButton*>(name);
}
QLineEdit* OrdersFrame::edit(const char* name) const {
  return findChild<QLineEdit*>(name);
}
double OrdersFrame::number_in(const char* name) const {
  return text::val(edit(name)->text().replace(',', '.').toStdString());
}
void OrdersFrame::set_text(const char* name, const std::string& v) {
  if (QLineEdit* e = edit(name)) e->setText(q(v));
}
void OrdersFrame::hide_all(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (QWidget* w = findChild<QWidget*>(n)) w->setVisible(false);
}

void OrdersFrame::wire_goods_buttons(std::function<double()> index) {
  for (auto [b, target] : {std::pair{"bt_hist", "anal_zam"}, std::pair{"bt_anal", "anal_ind"},
                           std::pair{"bt_stany", "pok_stany"}})
    connect(button(b), &QPushButton::clicked, this, [this, index, b, target] {
      const double ind = index();
      if (ind == 0 && std::string_view(b) == "bt_hist") return;
      shell::lib::run_or_tell(cx_, target, {Value(ind, 0)});
    });
}

template <class M>
void OrdersFrame::wire_lists(M& m, const char* head_alias, void (M::*pick_partner)()) {
  connect(list_, &ui::GridView::row_changed, this, [this, &m, head = std::string(head_alias)] {
    m.choose(cx_.session->recno(head));
    refresh();
  });
  connect(list_, &ui::GridView::header_clicked, this, [&m](int c) { m.sort_by_column(c); });
  connect(lines_, &ui::GridView::row_changed, this, [this] { show_line(); });
  connect(button("bt_new"), &QPushButton::clicked, this, [this] { nowe(); });
  connect(button("bt_zapisz"), &QPushButton::clicked, this, [this] { zapisz(); });
  connect(button("bt_dodaj"), &QPushButton::clicked, this, [this] { dodaj(); });
  connect(button("bt_ktr"), &QPushButton::clicked, this, [this, &m, pick_partner] {
    (m.*pick_partner)();
    refresh();
  });
  connect(button("bt_tow"), &QPushButton::clicked, this, [this, &m] {
    m.pick_goods();
    show_line();
  });
}

void OrdersFrame::wire_numbering(const char* kind) {
  connect(button("bt_numeracja"), &QPushButton::clicked, this, [this, kind = std::string(kind)] {
    if (var_text(cx_, "has_status").find('D') == std::string::npos) {
      tell(cx_, "Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
      return;
    }
    shell::lib::run_or_tell(cx_, "zam_num", {Value(var_num(cx_, "mag_akt", 1), 0), Value(kind)});
  });
}

ui::GridColumn OrdersFrame::partner_column(const char* name, const char* kind) {
  return {.name = name, .header = "Opis", .compute = [this, kind](const ui::GridRow& r) {
            return Value(trade::fun_klio(cx_, kind, r.number("KONTRAHENT")));
          }};
}

std::vector<ui::GridColumn> OrdersFrame::value_to_time_columns() const {
  return {head_src_->column("WARTOSC_NR", "Wart.netto", 80),
          head_src_->column("WALUTA_R", "Wal.", 40),
          head_src_->column("PRIORYTET", "Prior.", 40),
          head_src_->column("TERMIN", "Termin", 80),
          head_src_->column("KONTR_KAT", "Kontrakt", 60),
          head_src_->column("TYP_ZAM", "Tpz.", 30),
          head_src_->column("ZAM_KTR", "Podstawa", 120),
          head_src_->column("DATA_REJ", "Data rej.", 80),
          head_src_->column("GODZINA", "Godzina", 50)};
}

ui::RowStyler OrdersFrame::warehouse_rows(std::vector<ui::ColourRule> first) const {
  Context* cx = &cx_;
  auto here = [cx](const ui::GridRow& r) {
    return r.number("MAGAZYN") == var_num(*cx, "mag_akt", 1);
  };
  first.push_back(
      {[here](const ui::GridRow& r) { return here(r) && r.text("BLOK") == "N"; }, kGreen});
  first.push_back({here, kYellow});
  return ui::first_match(std::move(first), [](const ui::GridRow&) { return kLight; });
}

void OrdersFrame::title_with_warehouse(const char* base, int mg) {
  setWindowTitle(q(base + std::string(" - Magazyn nr: ") + two(mg) + "  -  " +
                   var_text(cx_, "nmg_" + two(mg))));
}

template <class H>
void OrdersFrame::show_header(const H& h, bool is_new) {
  set_text("pole_data", text::dtoc(h.data));
  set_text("pole_ktr", text::pad_left(trade::int_text(h.kontrahent), 6, '0'));
  findChild<QLabel*>("lbl_ktr")->setText(q(h.opis_ktr));
  set_text("pole_numer", h.numer);
  set_text("pole_zam_ktr", h.zam_ktr);
  set_text("pole_prior", h.priorytet);
  set_text("pole_wartosc", text::alltrim(text::str(h.wartosc, 12, 2)));
  findChild<QLabel*>("lbl_rejestr")->setText(q(h.rejestr));
  findChild<QLabel*>("lbl_koryg")->setText(q(h.koryg));
  findChild<QLabel*>("lbl_nowe")->setText(is_new ? "nowe zamówienie" : "");
  const std::string nn = two(var_num(cx_, "mag_akt", 1));
  button("bt_new")->setText(q("Nowe zamówienie - MAGAZYN NR. " + nn));
  button("bt_new")->setEnabled(!is_new);
  button("bt_zapisz")->setEnabled(is_new);
}

void OrdersFrame::refresh_lists(double kontrahent) {
  button("bt_dok")->setEnabled(kontrahent != 0 && kontrahent != 999999);
  colour_warehouse_buttons();
  list_->refresh();
  lines_->refresh();
  show_line();
}

template <class M>
void OrdersFrame::show_line_panel(M& m, const char* copy) {
  const auto& l = m.line;
  store::Session& s = *cx_.session;
  if (s.area(copy) && !s.eof(copy) && s.recno(copy) && lines_->hasFocus())
    m.choose_line(s.recno(copy));
  set_text("pole_indeks", trade::int_text(l.indeks));
  findChild<QLabel*>("lbl_nazwa")->setText(q(l.kod_prod + "  " + l.nazwa));
  findChild<QLabel*>("lbl_nazwa")->setStyleSheet(l.red ? "color: red" : "");
  findChild<QLabel*>("lbl_stan")
      ->setText(q("Stan ks. " + text::number_text(l.stan) + "  Stan dp. " +
                  text::number_text(l.stan_dp) + stan_more(l)));
  set_text("pole_ilosc", text::number_text(l.ilosc));
  set_text("pole_cena", text::number_text(l.cena, 2));
  set_text("pole_komentarz", l.komentarz);
  button("bt_dodaj")->setEnabled(l.can_add);
  button("bt_hist")->setStyleSheet(l.hist_green ? "background-color: rgb(0,255,0)" : "");
}

void OrdersFrame::build_warehouse_buttons() {
  if (mag_buttons_.empty()) {
    auto* lay = new QHBoxLayout(ui_->box_mag);
    for (int i = 0; i < 17; ++i) {
      auto* b = new QPushButton(ui_->box_mag);
      b->setObjectName(QString("bt_mag%1").arg(i + 1));
      b->setVisible(false);
      lay->addWidget(b);
      connect(b, &QPushButton::clicked, this, [this, b] { warehouse(b->text().toInt()); });
      b->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(b, &QWidget::customContextMenuRequested, this, [this, b] {
        shell::lib::run_or_tell(cx_, "mag_name", {Value(b->text().toInt())});
        b->setToolTip(q(var_text(cx_, "nmg_" + b->text().toStdString())));
      });
      mag_buttons_.push_back(b);
    }
  }
  size_t used = 0;
  for (int n = 1; n <= 99 && used < mag_buttons_.size(); ++n) {
    if (!warehouse_usable(cx_, n)) continue;
    QPushButton* b = mag_buttons_[used++];
    b->setText(q(two(n)));
    b->setToolTip(q(var_text(cx_, "nmg_" + two(n))));
    b->setVisible(true);
  }
  for (size_t i = used; i < mag_buttons_.size(); ++i) mag_buttons_[i]->setVisible(false);
  colour_warehouse_buttons();
}

void OrdersFrame::colour_warehouse_buttons() {
  const int mg = static_cast<int>(var_num(cx_, "mag_akt", 1));
  for (QPushButton* b : mag_buttons_)
    b->setStyleSheet(b->text().toInt() == mg ? "background-color: rgb(0,255,0)"
                                             : "background-color: rgb(192,192,192)");
}

// --- customer orders

ZamOWindow::ZamOWindow(Context& cx, QWidget* parent)
    : OrdersFrame(cx, "ZMA_O", "RZMP_O", parent), m_(cx) {
  setObjectName("zam_o");
  setWindowTitle(q("ZAMÓWIENIA OD ODBIORCÓW"));
  hide_all({"bt_aut", "bt_eksp", "bt_c", "bt_b", "lbl_wydr", "pole_typ_zam", "bt_alarm"});
  if (text::alltrim(var_text(cx, "std_knot")) != "T")
    hide_all({"lbl_kontrakt", "pole_kontrakt", "bt_knot"});
  button("bt_zapisz")->setText("zapisz ");
  button("bt_hist")->setText("hist.");
  for (const char* code : {"EXW", "FCA", "FAS", "FOB", "CFR", "CIF", "CPT", "DAT", "DAP", "DDP"})
    findChild<QComboBox*>("cb_dost")->addItem(code);
  findChild<QCheckBox*>("ch_sms")->setToolTip(q("prawy klawisz - zmien status wysłania SMS-a"));
  button("bt_wal1")->setText(q(var_text(cx, "std_wal_1", "EUR")));
  button("bt_wal2")->setText(q(var_text(cx, "std_wal_2", "USD")));
  findChild<QCheckBox*>("ch_rez")->setChecked(true);
  m_.open();
  list_->set_columns(
      concat({head_src_->column("MAGAZYN", "Magazyn", 50), head_src_->column("DATA", "Data", 80),
              numer_column(number_column), dost_column("Dost."),
              head_src_->column("KONTRAHENT", "Ktr.", 60), partner_column("Column6", "O"),
              head_src_->column("PRIOR_KL", "?", 20)},
             value_to_time_columns(),
             {head_src_->column("SMS_BLOK", "SMS-blk.", 40),
              head_src_->column("SMS_READY", "SMS-ready", 110),
              head_src_->column("SMS_SENT", "SMS-sent", 110)}));
  list_->set_row_style(warehouse_rows(
      {{[](const ui::GridRow& r) { return text::left(r.text("STATUS"), 1) == "R"; }, kGrey}}));
  lines_->set_columns({line_src_->column("LICZ_PORZ", "Lp.", 40),
                       line_src_->column("INDEKS", "Indeks", 70),
                       line_src_->column("KOD_PROD", "Oznaczenie", 120),
                       line_src_->column("NAZWA", "Nazwa", 200),
                       line_src_->column("ILOSC", "Ilość", 60),
                       line_src_->column("REZERWACJA", "Rezerw.", 60),
                       {.name = "Column7",
                        .header = "Stat.",
                        .compute =
                            [](const ui::GridRow& r) {
                              std::string t = r.text("TYP_ZAM");
                              if (r.number("ILOSC") !=
                                  r.number("REZERWACJA") + r.number("REALIZACJA")) {
                                t += "-";
                                if (r.text("STATUS") != "R")
                                  t += r.number("WSKAZNIK") <= 2 ? "nieulok" : "ulok.";
                              }
                              return Value(t);
                            }},
                       line_src_->column("REALIZACJA", "Realizacja", 60),
                       line_src_->column("CENAR", "Cena z", 70),
                       line_src_->column("WALUTA_R", "Wal.", 40),
                       line_src_->column("RABAT", "Rabat", 50),
                       line_src_->column("KONTR_KAT", "Kontrakt", 60),
                       line_src_->column("TIME_REJ", "Zarejestrowano dnia", 110),
                       line_src_->column("USER_REJ", "Użyt.", 40)});
  lines_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("ILOSC") == r.number("REZERWACJA"); }, kGreen},
       {[](const ui::GridRow& r) {
          return r.number("ILOSC") == r.number("REALIZACJA") || r.number("ILOSC") == 0;
        },
        kLight},
       {[](const ui::GridRow& r) { return r.number("WSKAZNIK") <= 2; }, QColor(255, 0, 0)}},
      [](const ui::GridRow&) { return kYellow; }));
  filt_src_ = std::make_unique<ui::AliasGridSource>(cx_, "ZMA_T");
  filt_ = new ui::GridView(*filt_src_, ui_->box_list);
  filt_->setObjectName("grid_filt");
  filt_->setVisible(false);
  ui_->box_list->layout()->addWidget(filt_);
  filt_->set_columns(
      {filt_src_->column("STATUS", "St.", 40), filt_src_->column("DATA", "Data", 80),
       numer_column(plain_number), dost_column("Dst."), filt_src_->column("KONTRAHENT", "Ktr.", 60),
       partner_column("Column6", "O"), filt_src_->column("WARTOSC_NR", "Wart.netto", 80),
       filt_src_->column("WALUTA_R", "Wal.", 40), filt_src_->column("PRIORYTET", "Prior.", 40),
       filt_src_->column("TERMIN", "Termin", 80), filt_src_->column("DATA_REJ", "Data rej.", 80),
       filt_src_->column("GODZINA", "Godzina", 50), filt_src_->column("ZAM_KTR", "Podstawa", 120)});
  filt_->set_row_style(
      ui::first_match({{[](const ui::GridRow& r) { return r.text("BLOK") == "N"; }, kGreen}},
                      [](const ui::GridRow&) { return kLight; }));
  connect(filt_, &ui::GridView::row_changed, this, [this] {
    m_.choose_filtered(cx_.session->recno("ZMA_T"));
    refresh();
  });
  wire_lists(m_, "ZMA_O", &CustomerOrders::pick_customer);
  connect(lines_, &ui::GridView::row_activated, this, [this] {
    m_.toggle_placement();
    lines_->refresh();
  });
  for (auto [b, p] : {std::pair{"bt_s", "S"}, std::pair{"bt_p", "P"}, std::pair{"bt_e", "E"}})
    connect(button(b), &QPushButton::clicked, this, [this, p = std::string(p)] {
      m_.head.priorytet = p;
      m_.line.typ_zam = p;
      set_text("pole_prior", p);
    });
  for (const char* b : {"bt_wal1", "bt_wal2", "bt_pln"})
    connect(button(b), &QPushButton::clicked, this, [this, b] {
      m_.set_currency(button(b)->text().toStdString());
      refresh();
    });
  auto act = [this](const char* b, void (CustomerOrders::*fn)()) {
    connect(button(b), &QPushButton::clicked, this, [this, fn] {
      read_panel();
      (m_.*fn)();
      refresh();
    });
  };
  act("bt_blok", &CustomerOrders::lock_toggle);
  act("bt_usun", &CustomerOrders::delete_toggle);
  act("bt_zrealizuj", &CustomerOrders::realise);
  act("bt_dorezerwuj", &CustomerOrders::top_up);
  act("bt_usun_poz", &CustomerOrders::remove_line);
  act("bt_plik", &CustomerOrders::import_file);
  act("bt_epc", &CustomerOrders::import_epc);
  act("bt_ktnt", &CustomerOrders::pick_contact);
  act("bt_filtr", &CustomerOrders::toggle_filter);
  act("bt_dok", &CustomerOrders::documents);
  act("bt_knot", &CustomerOrders::pick_contract);
  for (auto [b, target] : {std::pair{"bt_zal", "zal_odb"}, std::pair{"bt_roz", "pok_roz"}})
    connect(button(b), &QPushButton::clicked, this, [this, target] {
      shell::lib::run_or_tell(cx_, target, {Value(m_.head.kontrahent, 0)});
    });
  wire_goods_buttons([this] { return m_.line.indeks; });
  button("bt_opcje")->setEnabled(var_text(cx, "has_status").find('D') != std::string::npos);
  connect(button("bt_opcje"), &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "zam_o_opc");
    refresh();
  });
  connect(findChild<QSpinBox*>("sp_prior_kl"), &QSpinBox::valueChanged, this,
          [this](int n) { m_.set_prior_kl(n); });
  auto* sms = findChild<QCheckBox*>("ch_sms");
  connect(sms, &QCheckBox::clicked, this, [this](bool on) { m_.set_sms_blok(on); });
  sms->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sms, &QWidget::customContextMenuRequested, this, [this] {
    m_.sms_reset();
    refresh();
  });
  connect(findChild<QComboBox*>("cb_dost"), &QComboBox::textActivated, this,
          [this](const QString& t) {
            m_.head.dost_spos = t.toStdString();
            if (m_.new_mode()) dost_chosen_ = m_.head.dost_spos;
          });
  connect(button("bt_druk"), &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "zam_o_dr",
                            {Value(m_.head.data), Value(m_.head.kontrahent, 0),
                             Value(m_.head.numer), Value(m_.head.zam_ktr), Value(m_.head.info)});
    refresh();
  });
  wire_numbering("ZO");
  connect(button("bt_rez"), &QPushButton::clicked, this, [this] { release(); });
  connect(edit("pole_ilosc"), &QLineEdit::textEdited, this, [this] {
    m_.line.rezerwuj = findChild<QCheckBox*>("ch_rez")->isChecked();
    m_.set_quantity(number_in("pole_ilosc"));
    set_text("pole_rezerw", text::number_text(m_.line.rezerwacja));
    button("bt_dodaj")->setEnabled(m_.line.can_add);
  });
  connect(edit("pole_cena"), &QLineEdit::editingFinished, this, [this] {
    m_.line.cena = number_in("pole_cena");
    m_.leave_price();
    set_text("pole_cena", text::number_text(m_.line.cena, 2));
  });
  connect(this, &QDialog::finished, this, [this] { m_.close(); });
  on_right_click("bt_dorezerwuj", [this] {
    m_.release_all();
    refresh();
  });
  deleted_visible_ = [this] { return m_.showing_deleted(); };
  on_right_click("bt_rez", [this] {
    m_.show_deleted();
    refresh();
  });
  build_warehouse_buttons();
  refresh();
}

ZamOWindow::~ZamOWindow() = default;

void ZamOWindow::warehouse(int mg) {
  m_.switch_warehouse(mg);
  title_with_warehouse("ZAMÓWIENIA OD ODBIORCÓW", mg);
  m_.show();
  refresh();
}

void ZamOWindow::delete_key() {
  m_.del_key();
  refresh();
}

void ZamOWindow::read_panel() {
  m_.head.nr_vin = text::upper(edit("pole_vin")->text().toStdString());
  m_.head.zam_ktr = edit("pole_zam_ktr")->text().toStdString();
  m_.line.komentarz = edit("pole_komentarz")->text().toStdString();
}

void ZamOWindow::refresh() {
  const CustomerHeaderPanel& h = m_.head;
  show_header(h, m_.new_mode());
  set_text("pole_vin", h.nr_vin);
  set_text("pole_osoba", h.osoba);
  set_text("pole_tel", h.tel_osoba);
  const bool here = m_.current_of_this_warehouse() && !m_.filtered();
  const bool open = m_.current_is_open();
  button("bt_usun")->setEnabled(here && !open);
  button("bt_druk")->setEnabled(here);
  button("bt_zrealizuj")->setVisible(here && !m_.new_mode());
  button("bt_dorezerwuj")->setVisible(here && !open);
  button("bt_blok")->setText(open ? q("zablokuj edycję") : q("przywróć edycję"));
  button("bt_filtr")
      ->setText(m_.filtered() ? q("Pokaż wszystkie zamów.") : q("Pokaż wybrane zamów."));
  button("bt_filtr")->setStyleSheet(m_.filtered() ? "background-color: rgb(0,255,0)" : "");
  button("bt_blok")->setEnabled(!m_.filtered() && !m_.new_mode());
  button("bt_numeracja")->setEnabled(!m_.filtered());
  for (QPushButton* b : mag_buttons_) b->setEnabled(!m_.filtered());
  list_->setVisible(!m_.filtered());
  filt_->setVisible(m_.filtered());
  filt_->refresh();
  for (const char* f : {"pole_data", "pole_ktr", "pole_zam_ktr", "pole_prior"})
    edit(f)->setReadOnly(!m_.new_mode());
  button("bt_zal")->setEnabled(h.card_found);
  button("bt_roz")->setEnabled(h.kontrahent != 0);
  set_text("pole_kontrakt", h.kontrakt);
  // The class and the SMS box are written at once, so they are closed
  // while a new order is typed; the signals stay quiet while they are shown.
  auto* spin = findChild<QSpinBox*>("sp_prior_kl");
  auto* sms = findChild<QCheckBox*>("ch_sms");
  const QSignalBlocker quiet_spin(spin), quiet_sms(sms);
  spin->setValue(h.prior_kl);
  spin->setEnabled(!m_.new_mode());
  sms->setChecked(h.sms_blok);
  sms->setEnabled(!m_.new_mode());
  sms->setToolTip(q(m_.sms_tooltip()));
  auto* dost = findChild<QComboBox*>("cb_dost");
  dost->setCurrentIndex(dost->findText(q(h.dost_spos)));
  dost->setEnabled(m_.new_mode() || open);
  refresh_lists(h.kontrahent);
}

void ZamOWindow::show_line() {
  show_line_panel(m_, "RZMP_O");
  set_text("pole_rezerw", text::number_text(m_.line.rezerwacja));
  button("bt_usun_poz")->setEnabled(m_.line.can_remove);
}

void ZamOWindow::nowe() {
  dost_chosen_.clear();
  m_.new_order();
  refresh();
}

void ZamOWindow::zapisz() {
  m_.head.data = text::ctod(edit("pole_data")->text().toStdString()).value_or(m_.head.data);
  m_.set_customer(number_in("pole_ktr"), true);
  if (!dost_chosen_.empty()) m_.head.dost_spos = dost_chosen_;
  m_.head.zam_ktr = edit("pole_zam_ktr")->text().toStdString();
  m_.head.priorytet = text::upper(edit("pole_prior")->text().toStdString());
  read_panel();
  m_.save();
  refresh();
}

void ZamOWindow::dodaj() {
  read_panel();
  m_.line.ilosc = number_in("pole_ilosc");
  m_.line.rezerwacja = number_in("pole_rezerw");
  m_.line.cena = number_in("pole_cena");
  m_.add_line();
  refresh();
}

// --- supplier orders

ZamDWindow::ZamDWindow(Context& cx, QWidget* parent)
    : OrdersFrame(cx, "ZMA_D", "RZMP_D", parent), m_(cx) {
  setObjectName("zam_d");
  setWindowTitle(q("ZAMÓWIENIA DO DOSTAWCÓW"));
  hide_all({"bt_zrealizuj", "bt_dorezerwuj", "bt_epc",      "bt_filtr",   "pole_vin",    "lbl_vin",
            "pole_osoba",   "pole_tel",      "bt_ktnt",     "lbl_osoba",  "bt_wal1",     "bt_wal2",
            "bt_pln",       "ch_rez",        "pole_rezerw", "lbl_rezerw", "bt_zal",      "bt_roz",
            "lbl_kontrakt", "pole_kontrakt", "bt_knot",     "cb_dost",    "sp_prior_kl", "ch_sms"});
  button("bt_dok")->setText("dok.dost.");
  button("bt_blok")->setText(q("zablokuj edycję"));
  button("bt_usun")->setText(q("Usuń zamówienie"));
  button("bt_druk")->setText("Wydrukuj");
  button("bt_plik")->setText("Pobierz z pliku/?");
  button("bt_plik")->setToolTip(q("prawy klawisz > pobierz z bufora"));
  button("bt_plik")->setVisible(var_text(cx, "line_adr1").find("KEB") != std::string::npos ||
                                var_num(cx, "lp_buf") > 0);
  m_.open();
  list_->set_columns(concat(
      {head_src_->column("MAGAZYN", "Magazyn", 50), head_src_->column("DATA", "Data", 80),
       numer_column(plain_number), head_src_->column("KONTRAHENT", "Ktr.", 60),
       partner_column("Column5", "D")},
      value_to_time_columns(),
      {head_src_->column("DOST_DATA", "Dostawa", 80),
       head_src_->column("DOST_BAZA", "Baza", 80),
       head_src_->column("DOST_SPOS", "Sposób", 80),
       head_src_->column("DOST_PLAT", "Płatność", 80),
       head_src_->column("DOST_GWAR", "Gwarancja", 80),
       head_src_->column("DOST_INNE", "Inne", 80),
       {.name = "Column21", .header = "Wart.spec.", .compute = [](const ui::GridRow& r) {
          return r.number("WARTOSC_RZ") != r.number("WARTOSC_NZ") ? Value(r.number("WARTOSC_RZ"), 2)
                                                                  : Value("");
        }}}));
  list_->set_row_style(warehouse_rows({}));
  lines_->set_columns(
      {line_src_->column("LICZ_PORZ", "Lp.", 40), line_src_->column("INDEKS", "Indeks", 70),
       line_src_->column("KOD_PROD", "Oznaczenie", 120), line_src_->column("NAZWA", "Nazwa", 200),
       line_src_->column("ILOSC", "Ilość", 60), line_src_->column("REALIZACJA", "Realizacja", 60),
       line_src_->column("CENAR", "Cena Z", 70), line_src_->column("WALUTA_R", "Wal.", 40),
       line_src_->column("CENAS", "Cena D", 70), line_src_->column("WALUTA_S", "Wal.", 40),
       line_src_->column("PRIORYTET", "Prior.", 40), line_src_->column("KONTR_KAT", "Kontrakt", 60),
       line_src_->column("KOMENTARZ", "Uwagi", 120),
       line_src_->column("TIME_REJ", "Zarejestrowano dnia", 110),
       line_src_->column("USER_REJ", "Użyt.", 40)});
  wire_lists(m_, "ZMA_D", &SupplierOrders::pick_supplier);
  for (auto [b, p] : {std::pair{"bt_s", "S"}, std::pair{"bt_p", "P"}, std::pair{"bt_e", "E"}})
    connect(button(b), &QPushButton::clicked, this,
            [this, p = std::string(p)] { set_text("pole_prior", p); });
  for (const char* b : {"bt_c", "bt_b"})
    connect(button(b), &QPushButton::clicked, this, [this, b] {
      m_.print_type(button(b)->text().toStdString());
      refresh();
    });
  auto act = [this](const char* b, void (SupplierOrders::*fn)()) {
    connect(button(b), &QPushButton::clicked, this, [this, fn] {
      (m_.*fn)();
      refresh();
    });
  };
  act("bt_blok", &SupplierOrders::lock_toggle);
  act("bt_usun", &SupplierOrders::delete_order);
  act("bt_usun_poz", &SupplierOrders::remove_line);
  act("bt_plik", &SupplierOrders::import_files);
  act("bt_aut", &SupplierOrders::automatic);
  act("bt_eksp", &SupplierOrders::export_order);
  act("bt_dok", &SupplierOrders::documents);
  connect(button("bt_alarm"), &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "pok_alarm"); });
  wire_goods_buttons([this] { return m_.line.indeks; });
  connect(button("bt_druk"), &QPushButton::clicked, this, [this] {
    m_.refresh();
    print_order(cx_, m_.head.kontrahent, m_.head.priorytet);
  });
  wire_numbering("ZD");
  connect(button("bt_rez"), &QPushButton::clicked, this, [this] { release(); });
  on_right_click("bt_plik", [this] {
    m_.load_buffer();
    refresh();
  });
  connect(edit("pole_ilosc"), &QLineEdit::textEdited, this, [this] {
    m_.set_quantity(number_in("pole_ilosc"));
    button("bt_dodaj")->setEnabled(m_.line.can_add);
  });
  build_warehouse_buttons();
  refresh();
}

void ZamDWindow::warehouse(int mg) {
  m_.switch_warehouse(mg);
  title_with_warehouse("ZAMÓWIENIA DO DOSTAWCÓW", mg);
  m_.refresh();
  list_->set_header(6, "Wartość");
  refresh();
}

void ZamDWindow::delete_key() {
  m_.del_key();
  refresh();
}

void ZamDWindow::refresh() {
  const SupplierDetail& h = m_.head;
  show_header(h, m_.pole_new());
  set_text("pole_typ_zam", h.typ_zam);
  for (const char* b : {"bt_s", "bt_p", "bt_e"}) button(b)->setEnabled(m_.pole_new());
  for (const char* b : {"bt_c", "bt_b"}) button(b)->setEnabled(!m_.pole_new());
  const bool here = m_.pole_rekord() && h.magazyn == var_num(cx_, "mag_akt", 1);
  const bool open = m_.entry_open();
  button("bt_blok")->setText(here && !open ? q("przywróć edycję") : q("zablokuj edycję"));
  button("bt_usun")->setEnabled(here && !open);
  button("bt_druk")->setEnabled(here && !m_.pole_new());
  if (here) button("bt_eksp")->setEnabled(true);
  if (m_.pole_new()) button("bt_eksp")->setEnabled(false);
  for (const char* f : {"pole_ktr", "pole_zam_ktr", "pole_prior"})
    edit(f)->setReadOnly(!m_.pole_new());
  // The line-entry controls only while the order is open and of this warehouse.
  for (const char* f : {"pole_indeks", "pole_ilosc", "pole_cena", "pole_komentarz"})
    edit(f)->setEnabled(open);
  for (const char* b : {"bt_tow", "bt_dodaj", "bt_usun_poz"}) button(b)->setEnabled(open);
  refresh_lists(h.kontrahent);
}

void ZamDWindow::show_line() {
  show_line_panel(m_, "RZMP_D");
}

void ZamDWindow::nowe() {
  m_.new_order();
  refresh();
  edit("pole_ktr")->setReadOnly(false);
  edit("pole_zam_ktr")->setReadOnly(false);
  edit("pole_prior")->setReadOnly(false);
}

void ZamDWindow::zapisz() {
  m_.set_supplier(number_in("pole_ktr"));
  m_.head.zam_ktr = edit("pole_zam_ktr")->text().toStdString();
  m_.head.priorytet = edit("pole_prior")->text().toStdString();
  m_.save();
  refresh();
}

void ZamDWindow::dodaj() {
  m_.line.ilosc = number_in("pole_ilosc");
  m_.line.cena = number_in("pole_cena");
  m_.line.komentarz = edit("pole_komentarz")->text().toStdString();
  m_.add_line();
  refresh();
}

namespace {

template <class W>
bool open_single(Context& cx, const char* handle) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  if (auto* open = cx.windows->find_as<W>(handle)) {
    open->button("bt_rez")->setFocus();
    open->bring_to_front();
    return true;
  }
  const auto opened = cx.windows->open(handle, [&]() -> QWidget* {
    auto* w = new W(cx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  return opened.window != nullptr;
}

}  // namespace

void register_order_windows(Registry& r) {
  ui::add_window_class(
      r, "zam_o", [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZamOWindow(cx); },
      false);
  ui::add_window_class(
      r, "zam_d", [](Context& cx, std::vector<Value>&) -> QWidget* { return new ZamDWindow(cx); },
      false);
  r.add("zam_o",
        [](Context& cx, const Args&) { return Value(open_single<ZamOWindow>(cx, "zamo_obj")); });
  r.add("zam_d",
        [](Context& cx, const Args&) { return Value(open_single<ZamDWindow>(cx, "zamd_obj")); });
}

}  // namespace qel::orders
