/*
 * Fills the shared orders frame with customer orders and moves values between its controls and the
 * CustomerOrders model m_, which does the work. The constructor opens the model, sets up the grids
 * and wires the buttons. A handler that needs typed values reads them into m_.head or m_.line,
 * calls the model, and often ends in refresh(), which writes the model back to the controls. That
 * order matters: a value typed but not yet read, such as pole_vin, is lost in refresh(). A
 * filtered list over ZMA_T takes the place of the main list, so one of the two is visible at a
 * time.
 */
#include "orders/zam_o_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "orders/order_list_columns.h"
#include "orders/printout.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "shell/lib/not_built.h"
#include "ui_orders_frame.h"

namespace qel::orders {

using trade::var_text;

using ui::q;

ZamOWindow::ZamOWindow(Context& cx, QWidget* parent)
    : OrdersFrame(cx, "ZMA_O", "RZMP_O", parent), m_(cx) {
  setObjectName("zam_o");
  setWindowTitle(q("ZAMÓWIENIA OD ODBIORCÓW"));
  hide_all({"bt_aut", "bt_eksp", "bt_c", "bt_b", "lbl_wydr", "pole_typ_zam", "bt_alarm"});
  // The contract controls stay only when std_knot, trimmed, is exactly T; any other value hides
  // them.
  if (text::alltrim(var_text(cx, "std_knot")) != "T")
    hide_all({"lbl_kontrakt", "pole_kontrakt", "bt_knot"});
  button("bt_zapisz")->setText("zapisz ");
  button("bt_hist")->setText("hist.");
  for (const char* code : {"EXW", "FCA", "FAS", "FOB", "CFR", "CIF", "CPT", "DAT", "DAP", "DDP"})
    findChild<QComboBox*>("cb_dost")->addItem(code);
  findChild<QCheckBox*>("ch_sms")->setToolTip(q("prawy klawisz - zmien status wysłania SMS-a"));
  // These captions are data as well: the currency handler below passes the button's text to
  // set_currency(), so a caption must stay a bare currency code. EUR and USD are the fallbacks.
  button("bt_wal1")->setText(q(var_text(cx, "std_wal_1", "EUR")));
  button("bt_wal2")->setText(q(var_text(cx, "std_wal_2", "USD")));
  // Set before any typing, because the pole_ilosc handler copies this box into line.rezerwuj on
  // each edit.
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
  // Grey goes by the first character of STATUS, so a longer value beginning with R counts too.
  list_->set_row_style(warehouse_rows(
      {{[](const ui::GridRow& r) { return text::left(r.text("STATUS"), 1) == "R"; }, kGrey}}));
  // quantities shown to one decimal, as the order was taken
  auto tenths = [this](const char* field, const char* header) {
    // Rounds the display only: 12.34 shows as 12.3, while Column7 and the row colours below
    // compare the unrounded values.
    ui::GridColumn c = line_src_->column(field, header, 60);
    c.format = [](const Value& v) { return q(text::alltrim(text::str(v.number(), 14, 1))); };
    return c;
  };
  lines_->set_columns({line_src_->column("LICZ_PORZ", "Lp.", 40),
                       line_src_->column("INDEKS", "Indeks", 70),
                       line_src_->column("KOD_PROD", "Oznaczenie", 120),
                       line_src_->column("NAZWA", "Nazwa", 200),
                       tenths("ILOSC", "Ilość"),
                       tenths("REZERWACJA", "Rezerw."),
                       {.name = "Column7",
                        .header = "Stat.",
                        .compute =
                            [](const ui::GridRow& r) {
                              // The order type, with a mark while reserved and realised together
                              // differ from the ordered quantity. With type S, ILOSC 10,
                              // REZERWACJA 4 and REALIZACJA 3 the sum is 7, so the text is
                              // "S-nieulok" for WSKAZNIK 2 and "S-ulok." for 3. A line with STATUS
                              // R stops at "S-", and a sum of exactly 10 leaves "S".
                              std::string t = r.text("TYP_ZAM");
                              if (r.number("ILOSC") !=
                                  r.number("REZERWACJA") + r.number("REALIZACJA")) {
                                t += "-";
                                if (r.text("STATUS") != "R")
                                  t += r.number("WSKAZNIK") <= 2 ? "nieulok" : "ulok.";
                              }
                              return Value(t);
                            }},
                       tenths("REALIZACJA", "Realizacja"),
                       line_src_->column("CENAR", "Cena z", 70),
                       line_src_->column("WALUTA_R", "Wal.", 40),
                       line_src_->column("RABAT", "Rabat", 50),
                       line_src_->column("KONTR_KAT", "Kontrakt", 60),
                       line_src_->column("TIME_REJ", "Zarejestrowano dnia", 110),
                       line_src_->column("USER_REJ", "Użyt.", 40)});
  // The order of the rules counts. A line with ILOSC 0 and REZERWACJA 0 already meets the green
  // rule, so the test for zero in the next one matters only when something is still reserved. Red
  // is for lines neither fully reserved nor fully realised with WSKAZNIK up to 2, and yellow is
  // what remains.
  lines_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("ILOSC") == r.number("REZERWACJA"); }, kGreen},
       {[](const ui::GridRow& r) {
          return r.number("ILOSC") == r.number("REALIZACJA") || r.number("ILOSC") == 0;
        },
        kLight},
       {[](const ui::GridRow& r) { return r.number("WSKAZNIK") <= 2; }, QColor(255, 0, 0)}},
      [](const ui::GridRow&) { return kYellow; }));
  // Built once and kept hidden; refresh() swaps it with list_ according to m_.filtered().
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
    // The number passed is a record of ZMA_T, the filter's own alias, not of the main order list.
    m_.choose_filtered(cx_.session->recno("ZMA_T"));
    refresh();
  });
  wire_book(m_, [this] { m_.pick_customer(); });
  connect(lines_, &ui::GridView::row_activated, this, [this] {
    m_.toggle_placement();
    lines_->refresh();
  });
  for (auto [b, p] : {std::pair{"bt_s", "S"}, std::pair{"bt_p", "P"}, std::pair{"bt_e", "E"}})
    connect(button(b), &QPushButton::clicked, this, [this, p = std::string(p)] {
      // The letter goes to the header, the current line and the field. The field must follow,
      // because read_header() reads pole_prior back into head.priorytet and would otherwise
      // restore the old letter on saving.
      m_.head.priorytet = p;
      m_.line.typ_zam = p;
      set_text("pole_prior", p);
    });
  for (const char* b : {"bt_wal1", "bt_wal2", "bt_pln"})
    connect(button(b), &QPushButton::clicked, this, [this, b] {
      m_.set_currency(button(b)->text().toStdString());
      refresh();
    });
  for (auto [b, fn] : {std::pair{"bt_zrealizuj", &CustomerOrders::realise},
                       {"bt_dorezerwuj", &CustomerOrders::top_up},
                       {"bt_plik", &CustomerOrders::import_file},
                       {"bt_epc", &CustomerOrders::import_epc},
                       {"bt_ktnt", &CustomerOrders::pick_contact},
                       {"bt_filtr", &CustomerOrders::toggle_filter},
                       {"bt_knot", &CustomerOrders::pick_contract}})
    act(b, m_, fn);
  connect(button("bt_usun"), &QPushButton::clicked, this, [this] {
    // Typed texts are taken first, since the refresh() below rewrites the panel from the model.
    read_panel();
    const bool done = m_.delete_toggle();
    refresh();
    // Focus returns to the list only when the model reports that the toggle took place.
    if (done) list_->setFocus(Qt::OtherFocusReason);
  });
  for (auto [b, target] : {std::pair{"bt_zal", "zal_odb"}, std::pair{"bt_roz", "pok_roz"}})
    connect(button(b), &QPushButton::clicked, this, [this, target] {
      shell::lib::run_or_tell(cx_, target, {Value(m_.head.kontrahent, 0)});
    });
  button("bt_opcje")->setEnabled(var_text(cx, "has_status").find('D') != std::string::npos);
  connect(button("bt_opcje"), &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "zam_o_opc");
    refresh();
  });
  connect(findChild<QSpinBox*>("sp_prior_kl"), &QSpinBox::valueChanged, this,
          [this](int n) { m_.set_prior_kl(n); });
  auto* sms = findChild<QCheckBox*>("ch_sms");
  // QCheckBox::clicked comes from the user and not from setChecked(), unlike the spin box's
  // valueChanged above, which also fires on setValue().
  connect(sms, &QCheckBox::clicked, this, [this](bool on) { m_.set_sms_blok(on); });
  sms->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sms, &QWidget::customContextMenuRequested, this, [this] {
    m_.sms_reset();
    refresh();
  });
  connect(findChild<QComboBox*>("cb_dost"), &QComboBox::textActivated, this,
          [this](const QString& t) {
            m_.head.dost_spos = t.toStdString();
            // For a new order the pick is also kept apart from the header, so that zapisz() can
            // put it back after the customer has been looked up again.
            if (m_.new_mode()) dost_chosen_ = m_.head.dost_spos;
          });
  connect(button("bt_druk"), &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "zam_o_dr",
                            {Value(m_.head.data), Value(m_.head.kontrahent, 0),
                             Value(m_.head.numer), Value(m_.head.zam_ktr), Value(m_.head.info)});
    refresh();
  });
  connect(field("pole_ilosc"), &QLineEdit::textEdited, this, [this] {
    // Runs on typing only, as textEdited is not sent for setText(). The reservation flag is handed
    // over before set_quantity(); the reserved amount and can_add are read back afterwards, so the
    // panel follows each keystroke without a full refresh().
    m_.line.rezerwuj = findChild<QCheckBox*>("ch_rez")->isChecked();
    m_.set_quantity(number_in("pole_ilosc"));
    set_text("pole_rezerw", text::number_text(m_.line.rezerwacja));
    button("bt_dodaj")->setEnabled(m_.line.can_add);
  });
  ui::on_left(field("pole_cena"), this, [this] {
    m_.line.cena = number_in("pole_cena");
    // The model may change the price here, so the field is written back from line.cena, with two
    // decimals.
    m_.leave_price();
    set_text("pole_cena", text::number_text(m_.line.cena, 2));
  });
  // A customer code typed is looked up when the field is left, as a picked one.
  connect(field("pole_ktr"), &QLineEdit::editingFinished, this, [this] {
    // editingFinished also comes when focus merely passes through the field, so an existing order
    // or a locked field must not start a lookup.
    if (!m_.new_mode() || field("pole_ktr")->isReadOnly()) return;
    // Takes the other header fields typed so far into the model; without this the refresh() below
    // would put the old values over them. The result is ignored, as a bad date matters only on
    // saving.
    read_header();
    m_.set_customer(number_in("pole_ktr"), true);
    refresh();
  });
  ui::date_box(field("pole_data"));
  // The model is closed when the dialog finishes, whichever way it was ended.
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
  // The buttons must exist before the first refresh(), which goes through mag_buttons_ to enable
  // or disable them.
  build_warehouse_buttons();
  refresh();
}

ZamOWindow::~ZamOWindow() = default;

// The model changes warehouse first, so that m_.show() and refresh() work on the new one.
void ZamOWindow::warehouse(int mg) {
  m_.switch_warehouse(mg);
  title_with_warehouse("ZAMÓWIENIA OD ODBIORCÓW", mg);
  m_.show();
  refresh();
}

// Takes just the free texts, with the VIN put in upper case. Numbers are read by the handlers that
// need them, and the reference is read here as well as in read_header().
void ZamOWindow::read_panel() {
  m_.head.nr_vin = text::upper(field("pole_vin")->text().toStdString());
  m_.head.zam_ktr = field("pole_zam_ktr")->text().toStdString();
  m_.line.komentarz = field("pole_komentarz")->text().toStdString();
}

// Copies the model to the controls and derives from its state what may be used; nothing typed is
// read here. Call it after any model change that can alter the order, the mode or the filter.
void ZamOWindow::refresh() {
  const CustomerHeaderPanel& h = m_.head;
  show_header(h, m_.new_mode());
  set_text("pole_vin", h.nr_vin);
  set_text("pole_osoba", h.osoba);
  set_text("pole_tel", h.tel_osoba);
  // Work on an order needs it to belong to the current warehouse and the filter to be off.
  // Deleting and topping up also need the order not to be open for editing, and realising needs
  // new mode to be off.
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
    field(f)->setReadOnly(!m_.new_mode());
  button("bt_zal")->setEnabled(h.card_found);
  button("bt_roz")->setEnabled(h.kontrahent != 0);
  set_text("pole_kontrakt", h.kontrakt);
  // The class and the SMS box are written at once, so they are closed
  // while a new order is typed; the signals stay quiet while they are shown.
  auto* spin = findChild<QSpinBox*>("sp_prior_kl");
  auto* sms = findChild<QCheckBox*>("ch_sms");
  // Blocking matters most for the spin box: its setValue() would emit valueChanged, and
  // set_prior_kl() would then be called just because another order is shown. The blockers last
  // until the end of the method.
  const QSignalBlocker quiet_spin(spin), quiet_sms(sms);
  spin->setValue(h.prior_kl);
  spin->setEnabled(!m_.new_mode());
  sms->setChecked(h.sms_blok);
  sms->setEnabled(!m_.new_mode());
  sms->setToolTip(q(m_.sms_tooltip()));
  auto* dost = findChild<QComboBox*>("cb_dost");
  // Terms that are not in the list give findText() -1, which leaves the box blank. The change does
  // not reach the textActivated handler, so dost_chosen_ is untouched.
  dost->setCurrentIndex(dost->findText(q(h.dost_spos)));
  dost->setEnabled(m_.new_mode() || open);
  refresh_lists(h.kontrahent);
}

// Updates only the label and two buttons instead of calling refresh(), so other fields being typed
// are left alone. The code 999999, like 0, keeps bt_dok disabled.
void ZamOWindow::partner_typed(double kod) {
  m_.set_customer(kod, true);
  findChild<QLabel*>("lbl_ktr")->setText(q(m_.head.opis_ktr));
  button("bt_zal")->setEnabled(m_.head.card_found);
  button("bt_dok")->setEnabled(kod != 0 && kod != 999999);
}

void ZamOWindow::show_line() {
  show_line_panel();
  set_text("pole_rezerw", text::number_text(m_.line.rezerwacja));
  button("bt_usun_poz")->setEnabled(m_.line.can_remove);
}

void ZamOWindow::nowe() {
  // Dropped here, or the terms picked for the previous new order would be forced on this one in
  // zapisz().
  dost_chosen_.clear();
  m_.new_order();
  refresh();
}

// The header fields typed so far; false when the order date is no date.
bool ZamOWindow::read_header() {
  const std::optional<Date> d = text::ctod(field("pole_data")->text().toStdString());
  const bool dated = d && !d->empty();
  // An invalid or empty date leaves head.data as it was, but the remaining fields are still read,
  // so nothing typed is lost when the caller stops.
  if (dated) m_.head.data = *d;
  m_.head.zam_ktr = field("pole_zam_ktr")->text().toStdString();
  m_.head.priorytet = text::upper(field("pole_prior")->text().toStdString());
  read_panel();
  return dated;
}

void ZamOWindow::zapisz() {
  if (!read_header()) {
    tell(cx_, "Popraw datę zamówienia...", "Nic z tego...", 3);
    field("pole_data")->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The customer is set again from the field, so a code still being typed when the save starts is
  // used too.
  m_.set_customer(number_in("pole_ktr"), true);
  // Must follow set_customer(), so that terms picked by hand win over whatever the lookup leaves
  // in the header.
  if (!dost_chosen_.empty()) m_.head.dost_spos = dost_chosen_;
  m_.save();
  refresh();
  // Comes after refresh(), once the controls have their final enabled and read-only states.
  focus_missing();
}

// Reads the amounts straight from the fields, so the line is added with what is on the screen,
// including a reservation changed by hand after pole_ilosc was typed. refresh() follows whether or
// not the line was accepted.
void ZamOWindow::dodaj() {
  read_panel();
  m_.line.ilosc = number_in("pole_ilosc");
  m_.line.rezerwacja = number_in("pole_rezerw");
  m_.line.cena = number_in("pole_cena");
  const bool added = m_.add_line();
  refresh();
  // the next goods are picked from the keyboard
  if (added) button("bt_tow")->setFocus(Qt::OtherFocusReason);
}

}  // namespace qel::orders
