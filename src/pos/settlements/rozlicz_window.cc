/*
 * Shows the settlements state in a window and turns clicks into calls of the rozlicz functions.
 * Handlers that change the selection or rebuild the list remove the grid first, call the matching
 * function and end in sync, which copies the state back into the widgets. The grid reads ROZL
 * through source_, so it has to go before its source, and both before the table is closed. While
 * sync runs, syncing_ keeps the widgets' own signals from being taken for the user's clicks.
 */
#include "pos/settlements/rozlicz_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "pos/settlements/rozlicz.h"
#include "trade/trade_env.h"
#include "ui_rozlicz_window.h"

namespace qel::pos {
namespace {

using ui::q;

std::string zeros(double v, int width) {
  return text::pad_left(trade::int_text(v), static_cast<size_t>(width), '0');
}

}  // namespace

RozliczWindow::RozliczWindow(Context& cx, QWidget* parent)
    : MalyForm(parent, {.close_box = false, .always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::RozliczWindow>()) {
  ui_->setupUi(this);
  // The state is made anew before any widget is filled, because the folder and the first sync read
  // it.
  rozlicz_start(cx_);
  ui_->pole_dzien->set_value(text::dtoc(cx_.clock().today()));
  ui_->pole_xls->set_value(rozlicz(cx_).folder);
  ui_->ch_yem->setEnabled(false);
  ui_->ch_yop->setEnabled(false);
  // Only one button of the pair is connected: toggled also reports when it goes off, which means
  // customers. Connecting both would run the change twice.
  connect(ui_->opt_dst, &QRadioButton::toggled, this, [this](bool on) {
    if (!syncing_) kind(on);
  });
  connect(ui_->opt_one, &QRadioButton::toggled, this, [this](bool on) {
    if (!syncing_) scope(on);
  });
  connect(ui_->ch_qel, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    rozlicz(cx_).qel = on;
    drop();
  });
  connect(ui_->ch_vud, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    rozlicz(cx_).vud = on;
    drop();
  });
  // No guard is needed, as sync never sets this box. The tick matters only at the next build, so
  // the list stays.
  connect(ui_->ch_xls, &QCheckBox::toggled, this, [this](bool on) { rozlicz(cx_).xls = on; });
  connect(ui_->pole_xls, &QLineEdit::textChanged, this,
          [this](const QString& t) { rozlicz(cx_).folder = t.toStdString(); });
  connect(ui_->ch_salda, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_) rozlicz(cx_).salda = on;
  });
  connect(ui_->bt_ktr, &QPushButton::clicked, this, [this] { pick(); });
  connect(ui_->bt_pokaz, &QPushButton::clicked, this, [this] { pokaz(); });
  connect(ui_->bt_kolej, &QPushButton::clicked, this, [this] { kolejnosc(); });
  connect(ui_->bt_drukuj, &QPushButton::clicked, this, [this] { drukuj(); });
  connect(ui_->bt_esc, &QPushButton::clicked, this, [this] { release(); });
  set_escape_closes(true);
  // the hidden steps, reached by name while the window is open
  add_method("pole_del", [this](std::vector<Value>&) {
    drop();
    return Value(true);
  });
  add_method("pole_licz", [this](std::vector<Value>&) {
    pokaz();
    // A grid exists only when the build succeeded, so it serves as the result.
    return Value(grid_ != nullptr);
  });
  // These run a pass on ROZL as it is, without emptying it; on a list already built, the same
  // documents would be added and summed again.
  const std::pair<const char*, void (*)(Context&)> passes[] = {
      {"pole_fill", pole_fill}, {"fak_qel", fak_qel}, {"zak_qel", zak_qel}};
  for (const auto& [name, fn] : passes)
    add_method(name, [this, fn](std::vector<Value>&) {
      fn(cx_);
      sync();
      return Value(true);
    });
  add_method("fak_vud", [this](std::vector<Value>&) {
    const bool ok = fak_vud(cx_);
    sync();
    return Value(ok);
  });
  sync();
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
RozliczWindow::~RozliczWindow() = default;

// Deleting a null grid is harmless, so this also works when no list is shown.
void RozliczWindow::drop() {
  delete grid_;
  grid_ = nullptr;
  source_.reset();
  pole_del(cx_);
  sync();
}

void RozliczWindow::kind(bool suppliers) {
  delete grid_;
  grid_ = nullptr;
  source_.reset();
  // The list itself is dropped inside rozlicz_kind, by way of rozlicz_scope.
  rozlicz_kind(cx_, suppliers);
  sync();
}

void RozliczWindow::scope(bool one) {
  delete grid_;
  grid_ = nullptr;
  source_.reset();
  rozlicz_scope(cx_, one);
  // If the scope fell back to all contractors, this moves the radio button back without a second
  // call of scope.
  sync();
}

void RozliczWindow::pick() {
  delete grid_;
  grid_ = nullptr;
  source_.reset();
  rozlicz_pick(cx_);
  sync();
}

void RozliczWindow::pokaz() {
  delete grid_;
  grid_ = nullptr;
  source_.reset();
  // After a failed build no grid is shown and the sums read 0, since pole_licz dropped the old
  // list first.
  if (pole_licz(cx_)) build_grid();
  sync();
}

void RozliczWindow::kolejnosc() {
  rozlicz_swap(cx_);
  if (grid_) grid_->refresh();
}

void RozliczWindow::drukuj() {
  rozlicz_print(cx_);
  // The refresh is needed because printing changes the order and the current record of ROZL.
  if (grid_) grid_->refresh();
}

void RozliczWindow::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "ROZL");
  // The window is the Qt parent, yet the grid is deleted by hand whenever the list goes, so grid_
  // must be nulled each time.
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("grid_rozl");
  const bool suppliers = rozlicz(cx_).suppliers;
  ui::GridColumn doc{.name = "Column2", .header = "Faktura"};
  doc.compute = [suppliers](const ui::GridRow& r) {
    // Supplier rows carry only the document text. Customer rows are put together from the parts,
    // the number padded with blanks where DOKUMENT has zeros.
    if (suppliers) return Value(text::rtrim(r.text("DOKUMENT")));
    return Value(text::str(r.number("FAKTURA"), 6) + "/" + zeros(r.number("ROK"), 2) + "/" +
                 r.text("OPIS"));
  };
  doc.width = 110;
  ui::GridColumn rest{.name = "Column4", .header = "Do zapłaty"};
  rest.compute = [](const ui::GridRow& r) {
    return Value(trade::r2(r.number("WARTOSC") - r.number("ZAPLACONO")));
  };
  rest.format = [](const Value& v) { return QString::number(v.number(), 'f', 2); };
  ui::GridColumn dni{.name = "Column6", .header = "Dni"};
  // Today's date is captured when the grid is built. A due date that is no date counts as empty
  // and gives 0 days.
  const Date today = cx_.clock().today();
  dni.compute = [today](const ui::GridRow& r) {
    const Value t = r.field("TERMIN");
    return Value(days_overdue(t.is_date() ? t.date() : Date(), today));
  };
  dni.width = 40;
  grid_->set_columns(
      {source_->column("DATA", "Data", 80), doc, source_->column("WARTOSC", "Wartość", 90), rest,
       source_->column("TERMIN", "Termin", 80), dni, source_->column("KONTRAHENT", "Ktr.", 60),
       source_->column("KTR_OPIS", "Ktr.opis", 260)});
  ui_->lay_grid->addWidget(grid_);
}

void RozliczWindow::sync() {
  const Rozlicz& z = rozlicz(cx_);
  // setChecked emits toggled when the state changes; unguarded, this would call kind or scope and
  // drop the list being shown.
  syncing_ = true;
  ui_->opt_dst->setChecked(z.suppliers);
  ui_->opt_odb->setChecked(!z.suppliers);
  ui_->opt_one->setChecked(z.one);
  ui_->opt_all->setChecked(!z.one);
  ui_->opt_one->setText(z.suppliers ? "wybrany dostawca" : "wybrany odbiorca");
  ui_->ch_qel->setChecked(z.qel);
  ui_->ch_vud->setEnabled(z.vud_usable && !z.suppliers);
  // The tick shows only when the source can be used, while z.vud itself is left as it is.
  ui_->ch_vud->setChecked(z.vud && z.vud_usable && !z.suppliers);
  // Code 42 shows as 000042, and no choice as 000000.
  ui_->pole_ktr->set_value(zeros(z.code, 6));
  ui_->bt_ktr->setEnabled(z.one);
  ui_->lab_ktr->setText(q(z.caption));
  ui_->pole_suma->set_value(text::ltrim(text::transform(Value(z.unpaid), "999,999,999.99")));
  ui_->pole_przet->set_value(text::ltrim(text::transform(Value(z.overdue), "999,999,999.99")));
  ui_->ch_salda->setChecked(z.salda);
  ui_->ch_salda->setEnabled(z.salda_enabled && z.salda_editable);
  ui_->bt_kolej->setEnabled(z.can_swap);
  ui_->bt_drukuj->setEnabled(z.can_print);
  syncing_ = false;
}

void RozliczWindow::closeEvent(QCloseEvent* e) {
  // The base class decides first. If it refuses the close, the list and its files stay.
  MalyForm::closeEvent(e);
  if (!e->isAccepted()) return;
  delete grid_;
  grid_ = nullptr;
  source_.reset();
  rozlicz_close(cx_);
}

void register_rozlicz(Registry& r) {
  ui::add_window_class(r, "rozlicz", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new RozliczWindow(cx);
  });
  r.add("rozlicz", [](Context& cx, const Args&) {
    // The class entry is looked up at each call, not at registration; without one the procedure
    // answers false.
    const Procedure* p = cx.registry().find(ui::class_entry("rozlicz"));
    std::vector<Value> none;
    return p ? (*p)(cx, none) : Value(false);
  });
}

}  // namespace qel::pos
