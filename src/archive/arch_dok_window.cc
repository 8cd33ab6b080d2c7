/*
 * Puts the archive model on a Qt form. Clicks, Enter and right clicks become calls to the model or
 * to the administrator's edits; after that the grid is refreshed, moved to the current record and
 * the panel filled by show_detail. Grid and model share the cursor of REJ, so the model has to act
 * before the grid is redrawn. Edited fields are read-only until a right click unlocks them, are
 * written when left, and are locked again by the next refresh. At the end the window is registered
 * under a name, as a single instance.
 */
#include "archive/arch_dok_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "archive/admin_edits.h"
#include "archive/delivery_check.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "trade/trade_env.h"
#include "ui_arch_dok.h"

namespace qel::archive {

// The register as the list reads it: in mode "S" every read sees deleted
// entries, and only the reads of this list.
class ArchiveRows : public ui::AliasGridSource {
 public:
  // Keeps a reference to the model and asks its mode at each read, so switching between "N" and
  // "S" needs no new source, just a refresh.
  ArchiveRows(Context& cx, const Archive& model)
      : ui::AliasGridSource(cx, "REJ"), cx_(cx), model_(model) {}

  int64_t row_count() override {
    DeletedSeen seen(cx_, model_.deleted_seen());
    return AliasGridSource::row_count();
  }
  // Positions have to be counted under the same visibility as row_count; otherwise a row number
  // would point at a different record as soon as a deleted entry lies above it.
  int64_t record_at(int64_t pos) override {
    DeletedSeen seen(cx_, model_.deleted_seen());
    return AliasGridSource::record_at(pos);
  }
  Value field(int64_t rec, const std::string& name) override {
    DeletedSeen seen(cx_, model_.deleted_seen());
    return AliasGridSource::field(rec, name);
  }
  int64_t current_row() override {
    DeletedSeen seen(cx_, model_.deleted_seen());
    return AliasGridSource::current_row();
  }
  bool go_to_row(int64_t pos) override {
    DeletedSeen seen(cx_, model_.deleted_seen());
    return AliasGridSource::go_to_row(pos);
  }
  // Holds one guard over the reading of a whole screen. The guard is set before the base class
  // starts and dropped after it ends, and the stack lets such readings nest; an end without a
  // beginning removes nothing.
  void reading_screen(bool on) override {
    if (on) {
      screen_.push_back(std::make_unique<DeletedSeen>(cx_, model_.deleted_seen()));
      AliasGridSource::reading_screen(true);
    } else {
      AliasGridSource::reading_screen(false);
      if (!screen_.empty()) screen_.pop_back();
    }
  }

 private:
  Context& cx_;
  const Archive& model_;
  std::vector<std::unique_ptr<DeletedSeen>> screen_;
};

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

const char* kGreen = "background-color: rgb(0,255,0)";

// Builds a left-aligned column whose text is computed from the row. The function is moved into the
// column, which outlives this call.
ui::GridColumn text_column(const char* header, int width,
                           std::function<std::string(const ui::GridRow&)> fn) {
  ui::GridColumn c{.header = QString::fromUtf8(header), .width = width};
  c.compute = [fn = std::move(fn)](const ui::GridRow& r) { return Value(fn(r)); };
  c.align = Qt::AlignLeft | Qt::AlignVCenter;
  return c;
}

// Like date_of below, turns an empty value into an empty cell.
std::string stamp(const Value& v) {
  const DateTime t = v.datetime();
  return t.empty() ? std::string() : text::ttoc(t);
}

std::string date_of(const Value& v) {
  return v.date().empty() ? std::string() : text::dtoc(v.date());
}

}  // namespace

ArchDokWindow::ArchDokWindow(Context& cx, int type)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      model_(cx, type),
      ui_(std::make_unique<Ui::ArchDok>()) {
  ui_->setupUi(this);
  date_boxes({"s_data", "pole_data", "pole_termin", "pole_z_dnia", "pole_datas"});
  setObjectName("arch_dok");
  set_escape_closes(true);
  // Comes before the grids and buttons: it creates T_OBR, on which the second grid is built, and
  // decides whether the month button is enabled.
  model_.open();
  setWindowTitle(q(model_.caption()));
  build_grids();
  connect_controls();
  ui_->bt_bufor->setEnabled(false);
  ui_->bt_get_ktr->setEnabled(false);
  ui_->bt_kon_mies->setEnabled(model_.month_enabled());
  ui_->s_data->setText(q(text::dtoc(cx_.clock().today())));
  ui_->s_num->setText("0");
  // The year is offered as two digits, 2025 as 25.
  ui_->s_rok->setText(q(text::str(cx_.clock().today().year() - 2000, 2, 0)));
  ui_->s_kwota->setText("0.00");
  ui_->s_ktr->setText("0");
  ui::comma_is_point(ui_->s_kwota);
  // These two buttons also answer a right click, which a clicked signal does not report;
  // eventFilter picks it up.
  ui_->bt_end->installEventFilter(this);
  ui_->bt_kon_mies->installEventFilter(this);
  connect_edits();
  // Enter belongs to the field it is typed in, never to a default button.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  // Gives each named button a method of the same name that presses it, so a call by name runs the
  // same handlers as the mouse. click() does nothing on a disabled button, so the locks hold for
  // such calls too.
  for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
    const std::string name = b->objectName().toStdString();
    if (name.empty()) continue;
    add_method(name, [b](std::vector<Value>&) {
      b->click();
      return Value(true);
    });
  }
  add_method("pole_ref", [this](std::vector<Value>&) {
    pole_ref();
    return Value(true);
  });
  set_front_control(ui_->bt_end);
  // Comes last because it uses the grids, the map of editable fields and the right to ch_rej, all
  // set up above.
  show_detail();
}

// Qt would delete the child grids in the base destructor, after the members holding their sources
// are already gone, so they are deleted by hand first.
ArchDokWindow::~ArchDokWindow() {
  // The grids read their sources until they go.
  delete grid_;
  delete lines_;
  // For a window destroyed without a close event. The grids are gone by now, so nothing draws from
  // T_OBR while the model drops it.
  if (!closed_) model_.close();
}

void ArchDokWindow::build_grids() {
  rows_ = std::make_unique<ArchiveRows>(cx_, model_);
  grid_ = new ui::GridView(*rows_, ui_->grid_host);
  grid_->setObjectName("Grid1");
  ArchiveRows& r = *rows_;
  ui::GridColumn data = r.column("DATA", "Data", 76);
  data.order.clear();
  ui::GridColumn saldo = r.computed("stn_rozl()", QString::fromUtf8("Saldo rozl."), 80);
  saldo.align = Qt::AlignRight | Qt::AlignVCenter;
  // Makes a right-aligned amount column. The field name is copied into the closure, which runs
  // long after this function has returned.
  auto money = [](const char* field, const char* header) {
    ui::GridColumn c{.header = header, .width = 86};
    c.compute = [f = std::string(field)](const ui::GridRow& row) {
      return Value(text::transform(Value(row.number(f)), "99,999,999.99"));
    };
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    return c;
  };
  ui::GridColumn ktr = r.column("KONTRAHENT", "Ktr.", 50);
  ktr.order.clear();
  ui::GridColumn ne = r.column("NUM_EWID", "Num.ewid.", 60);
  ne.order.clear();
  ui::GridColumn knr = r.column("KONTR_NR", "Kontr.nr.", 60);
  knr.order.clear();
  grid_->set_columns(
      {text_column("St.", 26,
                   [](const ui::GridRow& row) -> std::string {
                     // The order of the tests decides: an entry with both times set shows "ok" and
                     // not "+".
                     if (!row.field("TIME_DEK").datetime().empty()) return "ok";
                     if (!row.field("TIME_CHK").datetime().empty()) return "+";
                     return "";
                   }),
       data,
       text_column("Rdz.", 40,
                   [](const ui::GridRow& row) {
                     // An entry with DATA_POT filled carries a mark after its kind, as in "FV-!!".
                     return row.text("RODZAJ") +
                            (row.field("DATA_POT").datetime().empty() ? "" : "-!!");
                   }),
       text_column("Dokument", 130,
                   [](const ui::GridRow& row) { return text::alltrim(row.text("DOKUMENT")); }),
       text_column("Dokument-2", 150,
                   [](const ui::GridRow& row) {
                     return (row.text("DOST_NF") == "T" ? std::string("dostawa niefakt.") : "") +
                            row.text("DOKUMENT_K");
                   }),
       text_column("Z dnia", 76,
                   [](const ui::GridRow& row) { return date_of(row.field("Z_DNIA")); }),
       money("WART_R", "Wart.R."), money("WART_Z", "Wart.Z."), ktr, saldo, ne,
       text_column("Data rejestracji", 130,
                   [](const ui::GridRow& row) { return stamp(row.field("TIME_REJ")); }),
       text_column("Konto - 1 (4,U)", 110,
                   [](const ui::GridRow& row) { return row.text("KONTO_1"); }),
       text_column("Konto - 2 (5,T)", 110,
                   [](const ui::GridRow& row) { return row.text("KONTO_2"); }),
       text_column("Kontrakt", 60, [](const ui::GridRow& row) { return row.text("KONTR_KAT"); }),
       knr,
       text_column("Kontr.dat.", 76,
                   [](const ui::GridRow& row) { return date_of(row.field("KONTR_DT")); }),
       text_column("Data transferu", 130,
                   [](const ui::GridRow& row) { return stamp(row.field("TRANSFER")); })});
  // The condition is prepared once and then applied to each row as it is drawn.
  auto deleted = r.condition("DELETED()");
  grid_->set_row_style([this, deleted](const ui::GridRow& row) {
    const unsigned c = model_.row_colour(row.text("RODZAJ"), deleted(row));
    ui::RowStyle st;
    // Splits 0xRRGGBB into its bytes: 0xFFFF7F becomes 255, 255, 127.
    st.background = QColor((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
    return st;
  });
  auto* lay = new QVBoxLayout(ui_->grid_host);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);

  // A plain source is enough here: T_OBR holds just the lines that the model copied for the shown
  // entry, deleted ones included when the mode asks for them.
  lines_src_ = std::make_unique<ui::AliasGridSource>(cx_, "T_OBR");
  lines_ = new ui::GridView(*lines_src_, ui_->lines_host);
  lines_->setObjectName("Grid2");
  ui::AliasGridSource& l = *lines_src_;
  std::vector<ui::GridColumn> cols = {
      l.column("INDEKS", "Indeks", 70),     l.column("ILOSC", QString::fromUtf8("Ilość"), 80),
      l.column("CENAZ", "Cena Z.", 80),     l.column("CENAR", "Cena R.", 80),
      l.column("NAZWA", "Nazwa", 300),      l.column("KOD_PROD", "Kod prod.", 150),
      l.column("KONTR_KAT", "Kontrakt", 70)};
  for (auto& c : cols) c.order.clear();
  lines_->set_columns(cols);
  auto* ll = new QVBoxLayout(ui_->lines_host);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->addWidget(lines_);
}

void ArchDokWindow::connect_controls() {
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) { show_detail(); });
  // A click on the row that is already current changes no row, so it needs its own connection to
  // refresh the panel.
  connect(grid_, &QAbstractItemView::clicked, this, [this] { show_detail(); });
  // The picker depends on the filter, so its button is set again after each toggle.
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    model_.toggle_filter();
    ui_->bt_get_ktr->setEnabled(model_.picker_enabled());
    rebuild_list();
  });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  connect(ui_->bt_pokaz, &QPushButton::clicked, this, [this] { pokaz(); });
  // True means there is no breakdown to show and the cost may be typed. The focus goes into the
  // field because the value is written when the field is left.
  connect(ui_->bt_vat, &QPushButton::clicked, this, [this] {
    if (model_.vat_structure()) {
      ui_->pole_wz->setReadOnly(false);
      ui_->pole_wz->setFocus();
    }
  });
  connect(ui_->bt_dnf, &QPushButton::clicked, this, [this] {
    // The settlement may change the header, so list and panel are read again afterwards.
    model_.settle_delivery();
    pole_ref();
  });
  connect(ui_->bt_kon_mies, &QPushButton::clicked, this, [this] {
    // Disabled while the questions are open, so a second press cannot start another closing.
    ui_->bt_kon_mies->setEnabled(false);
    model_.month_close();
    ui_->bt_kon_mies->setEnabled(true);
  });
  connect(ui_->bt_get_ktr, &QPushButton::clicked, this, [this] {
    ui_->bt_get_ktr->setEnabled(false);
    const double code = model_.pick_contractor();
    // A zero means nothing was chosen and leaves the field as it was. A new code changes the text,
    // which also takes the green off the buttons.
    if (code != 0) ui_->s_ktr->setText(q(trade::int_text(code)));
    ui_->bt_get_ktr->setEnabled(model_.picker_enabled());
  });
  connect(ui_->bt_s_data, &QPushButton::clicked, this, [this] { search(Search::Date); });
  connect(ui_->bt_s_num, &QPushButton::clicked, this, [this] { search(Search::Number); });
  connect(ui_->bt_s_kwota, &QPushButton::clicked, this, [this] { search(Search::Amount); });
  connect(ui_->bt_s_ktr, &QPushButton::clicked, this, [this] { search(Search::Contractor); });
  // Any change in any search field ends the running search, so the next press starts from the top
  // with the new value instead of going on with the old one.
  for (QLineEdit* e : {ui_->s_data, ui_->s_num, ui_->s_rok, ui_->s_kwota, ui_->s_ktr})
    connect(e, &QLineEdit::textChanged, this, [this] {
      model_.search_changed();
      show_search_buttons();
    });
  // Enter in a search field presses its button.
  const std::pair<QLineEdit*, QPushButton*> enters[] = {{ui_->s_data, ui_->bt_s_data},
                                                        {ui_->s_num, ui_->bt_s_num},
                                                        {ui_->s_rok, ui_->bt_s_num},
                                                        {ui_->s_kwota, ui_->bt_s_kwota},
                                                        {ui_->s_ktr, ui_->bt_s_ktr}};
  // Number and year make up one search, so Enter in either presses the same button.
  for (auto [e, b] : enters) connect(e, &QLineEdit::returnPressed, b, &QPushButton::click);
}

// The administrator's edits: a right click unlocks a field, leaving it writes.
void ArchDokWindow::connect_edits() {
  const std::pair<QLineEdit*, EntryField> fields[] = {
      {ui_->pole_data, EntryField::Data},   {ui_->pole_faktura, EntryField::Faktura},
      {ui_->pole_ktr, EntryField::Ktr},     {ui_->pole_termin, EntryField::Termin},
      {ui_->pole_dok, EntryField::Dok},     {ui_->pole_z_dnia, EntryField::ZDnia},
      {ui_->pole_datas, EntryField::DataS}, {ui_->pole_pds, EntryField::Pds},
      {ui_->pole_kontr, EntryField::Kontr}, {ui_->pole_rodzaj, EntryField::Rodzaj}};
  for (auto [e, f] : fields) {
    // The map serves twice: eventFilter finds the field to unlock in it, and show_detail locks all
    // its members again.
    edits_[e] = f;
    e->installEventFilter(this);
    ui::on_left(e, this, [this, e = e, f = f] {
      // Leaving a field that was never unlocked must write nothing.
      if (e->isReadOnly()) return;
      // Locked before the write, so if the focus is lost again while write_field is busy, the same
      // edit is not written twice.
      e->setReadOnly(true);
      const std::string t = e->text().toStdString();
      Value v(t);
      // Four of the fields hold dates; text that cannot be read as a date is dropped without a
      // write. The contractor goes on as a number, the rest as text.
      if (f == EntryField::Data || f == EntryField::Termin || f == EntryField::ZDnia ||
          f == EntryField::DataS) {
        const auto d = text::ctod(t);
        if (!d) return;
        v = Value(*d);
      } else if (f == EntryField::Ktr) {
        v = Value(text::val(t), 0);
      }
      write_field(cx_, model_, f, v);
      if (f != EntryField::Faktura) pole_ref();
    });
  }
  ui_->pole_uwagi->installEventFilter(this);
  ui_->pole_platnosc->installEventFilter(this);
  ui_->ch_fisk->installEventFilter(this);
  ui_->bt_vat->installEventFilter(this);
  // Mouse presses on an item view arrive at its viewport, not at the view itself.
  grid_->viewport()->installEventFilter(this);
  // clicked fires for the user's own press and not for setChecked, so filling the panel never
  // writes the flag. One unlocking allows one change: the box is disabled again right after.
  connect(ui_->ch_fisk, &QCheckBox::clicked, this, [this](bool on) {
    set_fiscal(cx_, model_, on);
    ui_->ch_fisk->setEnabled(false);
  });
  // Both letters are required. The result is taken once for the window's life and applied at each
  // refresh.
  left_out_right_ = trade::var_text(cx_, "has_status").find('D') != std::string::npos &&
                    trade::var_text(cx_, "has_status").find('K') != std::string::npos;
  // The panel is read again after the attempt, so the box shows what is stored even when the write
  // did not happen.
  connect(ui_->ch_rej, &QCheckBox::clicked, this, [this](bool on) {
    set_left_out(cx_, model_, on);
    show_detail();
  });
  // This field is not in edits_, since the VAT button unlocks it and not a right click; it has its
  // own write through set_cost.
  ui::on_left(ui_->pole_wz, this, [this] {
    if (ui_->pole_wz->isReadOnly()) return;
    ui_->pole_wz->setReadOnly(true);
    set_cost(cx_, model_, text::val(ui_->pole_wz->text().toStdString()));
  });
  connect(ui_->bt_weryf, &QPushButton::clicked, this, [this] { check_delivery(cx_); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] {
    // The refresh may hide this button, so the focus is handed to the list.
    if (remove_automatic(cx_, model_)) {
      rebuild_list();
      grid_->setFocus();
    }
  });
}

void ArchDokWindow::search(Search kind) {
  // The green button pressed again goes on with the latest search.
  if (kind != Search::Date && model_.green() == kind) {
    model_.find_next();
  } else {
    switch (kind) {
      case Search::Date: {
        const auto d = text::ctod(ui_->s_data->text().toStdString());
        // Text that is not a date falls back to today.
        model_.find_date(d ? *d : cx_.clock().today());
        break;
      }
      case Search::Number:
        model_.find_number(text::val(ui_->s_num->text().toStdString()),
                           text::val(ui_->s_rok->text().toStdString()));
        break;
      case Search::Amount:
        model_.find_amount(ui::typed_number(ui_->s_kwota));
        break;
      case Search::Contractor:
        model_.find_contractor(text::val(ui_->s_ktr->text().toStdString()));
        break;
      case Search::None:
        break;
    }
  }
  // The model has moved the cursor behind the grid's back, so the grid is reread and then brought
  // to the current record.
  grid_->refresh();
  grid_->show_current();
  show_search_buttons();
  if (kind == Search::Date) grid_->setFocus();
  // After a failed search the cursor stands past the end; the panel then keeps the entry shown
  // before.
  if (!cx_.session->eof("REJ")) show_detail();
}

// The model holds one green search at a time, so at most one button is coloured and the other two
// go back to the plain style.
void ArchDokWindow::show_search_buttons() {
  ui_->bt_s_num->setStyleSheet(model_.green() == Search::Number ? kGreen : "");
  ui_->bt_s_kwota->setStyleSheet(model_.green() == Search::Amount ? kGreen : "");
  ui_->bt_s_ktr->setStyleSheet(model_.green() == Search::Contractor ? kGreen : "");
}

// The set of rows may have changed, so the grid is read anew before it looks for the current
// record, and the panel follows that record.
void ArchDokWindow::rebuild_list() {
  show_search_buttons();
  grid_->refresh();
  grid_->show_current();
  show_detail();
}

void ArchDokWindow::pole_ref() {
  rebuild_list();
}

void ArchDokWindow::pokaz() {
  // Disabled while the view is open, so that it cannot be started a second time from inside
  // itself.
  ui_->bt_pokaz->setEnabled(false);
  model_.pokaz();
  grid_->refresh();
  grid_->show_current();
  show_detail();
  ui_->bt_pokaz->setEnabled(true);
}

void ArchDokWindow::show_detail() {
  // More than a read: the model may repair or append the header of the entry here, so each call
  // can write to the tables.
  model_.refresh_detail();
  const Detail& d = model_.detail();
  ui_->pole_data->setText(q(d.data));
  ui_->pole_faktura->setText(q(d.dokument));
  ui_->pole_ktr->setText(q(d.kontrahent));
  ui_->pole_dok->setText(q(d.dokument_k));
  ui_->pole_z_dnia->setText(q(d.z_dnia));
  ui_->pole_wz->setText(q(d.wart_z));
  // An unlocked cost field is locked again, and whatever was typed into it is replaced by the
  // stored value.
  ui_->pole_wz->setReadOnly(true);
  ui_->pole_wr->setText(q(d.wart_r));
  ui_->pole_ws->setText(q(d.wart_s));
  ui_->pole_rodzaj->setText(q(d.rodzaj));
  ui_->pole_kwota->setText(q(d.kwota));
  QFont f = ui_->pole_kwota->font();
  f.setBold(d.kwota_bold);
  ui_->pole_kwota->setFont(f);
  ui_->pole_uwagi->setPlainText(q(d.uwagi));
  ui_->lab_rdz->setText(q(d.caption));
  ui_->bt_vat->setEnabled(d.vat_enabled);
  ui_->bt_vat->setStyleSheet(d.vat_red ? "background-color: rgb(255,0,0)"
                                       : "background-color: rgb(224,223,227)");
  ui_->lab_ktr->setText(q(d.lab_ktr));
  ui_->lab_adr->setText(q(d.lab_adr));
  ui_->lab_nip->setText(q(d.lab_nip));
  QLineEdit* names[] = {ui_->pole_naz1, ui_->pole_naz2, ui_->pole_naz3, ui_->pole_naz4};
  for (int i = 0; i < 4; ++i) names[i]->setText(q(d.nazwa[i]));
  ui_->pole_nip->setText(q(d.nip));
  ui_->ch_rej->setVisible(d.rej_shown);
  // Sets the box from the header without triggering the write, which hangs on clicked alone.
  ui_->ch_rej->setChecked(d.rej_checked);
  QFont rf = ui_->ch_rej->font();
  rf.setBold(d.rej_checked);
  ui_->ch_rej->setFont(rf);
  ui_->lab_pds->setVisible(d.pds_shown);
  ui_->pole_pds->setVisible(d.pds_shown);
  ui_->pole_pds->setText(q(d.podstawa));
  ui_->bt_dnf->setVisible(d.dnf_shown);
  ui_->bt_dnf->setStyleSheet(d.dnf_red ? "color: rgb(255,0,0)" : "color: rgb(0,0,0)");
  ui_->ch_fisk->setVisible(d.fisk_shown);
  ui_->ch_fisk->setChecked(d.fisk_checked);
  ui_->ch_fisk->setEnabled(false);
  ui_->lab_kontr->setVisible(d.kontr_shown);
  ui_->pole_kontr->setVisible(d.kontr_shown);
  ui_->pole_kontr->setText(q(d.kontr_kat));
  ui_->lab_data_s->setVisible(d.data_s_shown);
  ui_->pole_datas->setVisible(d.data_s_shown);
  ui_->pole_datas->setText(q(d.data_s));
  ui_->lab_transfer->setText(q(d.transfer));
  ui_->pole_platnosc->setText(q(d.platnosc));
  ui_->pole_termin->setText(q(d.termin));
  ui_->lab_zaplata->setText(q(d.zaplata));
  ui_->lab_rej->setText(q(d.rejestrowal));
  ui_->lab_dnia->setText(q(d.dnia));
  ui_->bt_weryf->setVisible(d.weryf_shown);
  ui_->bt_usun->setVisible(removal_shown(cx_));
  ui_->ch_rej->setEnabled(left_out_right_);
  // Every field locked again at each refresh.
  for (auto& [w, f] : edits_) static_cast<QLineEdit*>(w)->setReadOnly(true);
  ui_->pole_uwagi->setReadOnly(true);
  // The model has just rebuilt T_OBR, so the line grid is read again last.
  lines_->refresh();
}

void ArchDokWindow::activated() {
  show_detail();
}

// The flag makes the model close once, whether the close event comes first, comes twice, or is
// left out and the destructor does it.
void ArchDokWindow::closeEvent(QCloseEvent* e) {
  if (!closed_) {
    closed_ = true;
    model_.close();
  }
  ui::Window::closeEvent(e);
}

bool ArchDokWindow::eventFilter(QObject* o, QEvent* e) {
  // The remarks are a multi-line editor and are written here on losing the focus. The box is
  // locked first, as with the other fields, and the event still goes on to the editor.
  if (o == ui_->pole_uwagi && e->type() == QEvent::FocusOut && !ui_->pole_uwagi->isReadOnly()) {
    ui_->pole_uwagi->setReadOnly(true);
    write_field(cx_, model_, EntryField::Uwagi,
                Value(ui_->pole_uwagi->toPlainText().toStdString()));
    pole_ref();
  }
  if (e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    if (auto it = edits_.find(o); it != edits_.end()) {
      auto* field = static_cast<QLineEdit*>(o);
      if (unlock_field(cx_, model_, it->second)) {
        field->setReadOnly(false);
        field->setFocus();
      }
      // The press is consumed even when unlocking was refused, so the field itself never handles
      // it.
      return true;
    }
    if (o == ui_->pole_uwagi) {
      if (unlock_field(cx_, model_, EntryField::Uwagi)) {
        ui_->pole_uwagi->setReadOnly(false);
        ui_->pole_uwagi->setFocus();
      }
      return true;
    }
    if (o == ui_->pole_platnosc) {
      if (change_payment(cx_, model_)) show_detail();
      return true;
    }
    if (o == ui_->ch_fisk) {
      const std::string st = trade::var_text(cx_, "has_status");
      // The right click only enables the box; the flag is written by the click that follows. The
      // filter runs before the widget's own handling, so the press arrives although the box is
      // disabled.
      if (st.find('A') != std::string::npos && st.find('D') != std::string::npos)
        ui_->ch_fisk->setEnabled(true);
      return true;
    }
    if (o == ui_->bt_vat) {
      resync_cost(cx_, model_);
      show_detail();
      return true;
    }
    // The press does not reach the grid, so the row under the pointer is not selected and the
    // current entry remains the one chosen before.
    if (o == grid_->viewport()) {
      if (delete_or_recall(cx_, model_)) rebuild_list();
      return true;
    }
    if (o == ui_->bt_end) {
      if (model_.toggle_deleted()) rebuild_list();
      return true;
    }
    if (o == ui_->bt_kon_mies) {
      // A disabled button still passes its presses through this filter, so the state is tested
      // here.
      if (ui_->bt_kon_mies->isEnabled()) model_.month_import();
      return true;
    }
  }
  return ui::Window::eventFilter(o, e);
}

void register_arch_dok(Registry& r) {
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    const int type = a.empty() ? 0 : static_cast<int>(a[0].number());
    auto* w = new ArchDokWindow(cx, type);
    // For windows made on the heap, which delete themselves when closed; the modal one below lives
    // on the stack and must not have this attribute.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  };
  ui::add_window_class(r, "arch_dok", make, false);
  r.add("arch_dok", [make](Context& cx, std::vector<Value>& a) {
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // One archive at a time: an open one is brought to the front and the call counts as done,
    // whatever type was asked for.
    if (cx.windows->bring_to_front("arch_obj")) return Value(true);
    const int type = a.empty() ? 0 : static_cast<int>(a[0].number());
    // The modal window is entered under the shared name for as long as it runs, and the call
    // returns after it has been closed.
    if (type == 1) {
      ArchDokWindow w(cx, 1);
      cx.windows->put("arch_obj", &w);
      w.exec_modal();
      return Value(true);
    }
    auto opened = cx.windows->open("arch_obj", [&]() -> QWidget* { return make(cx, a); });
    // True when a window was made and is still registered as open at this point.
    return Value(opened.window != nullptr && cx.windows->is_open("arch_obj"));
  });
}

}  // namespace qel::archive
