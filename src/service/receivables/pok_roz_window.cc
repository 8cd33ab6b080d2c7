/*
 * Shows a contractor's receivables in three grids: the documents, the lines of the current
 * document and the sales by month and year. The constructor lays out the window over the model's
 * cursors, which the model has created by then, and leaves the figures at zero. The first
 * activation runs read(), which lets the model fill the cursors and then refreshes what is on
 * screen. After that a move in the document grid has the model rebuild the lines cursor before its
 * grid is redrawn.
 */
#include "service/receivables/pok_roz_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "ui_pok_roz_window.h"

namespace qel::service {

namespace {

QString u(const char* s) {
  return QString::fromUtf8(s);
}

// Puts a grid into a placeholder widget of the form and lets it fill the whole box. The box
// becomes the grid's parent and so deletes it; the source is held by reference and stays with the
// window.
ui::GridView* grid_in(QWidget* box, ui::AliasGridSource& src, const char* name) {
  auto* g = new ui::GridView(src, box);
  g->setObjectName(name);
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(g);
  return g;
}

// Two decimals without the padding of the 14-wide field: 1234.5 becomes "1234.50".
QString money(double v) {
  return QString::fromStdString(text::alltrim(text::str(v, 14, 2)));
}

}  // namespace

PokRozWindow::PokRozWindow(Context& cx, double kod)
    : ui::Window(nullptr, {}), cx_(cx), model_(cx, kod), ui_(std::make_unique<Ui::PokRozWindow>()) {
  ui_->setupUi(this);
  setWindowTitle(QString::fromStdString(model_.caption()));
  set_escape_closes(true);
  roz_src_ = std::make_unique<ui::AliasGridSource>(cx_, kRoz);
  fone_src_ = std::make_unique<ui::AliasGridSource>(cx_, kFOne);
  rozr_src_ = std::make_unique<ui::AliasGridSource>(cx_, kRozr);
  roz_ = grid_in(ui_->grid_roz_box, *roz_src_, "grid_roz");
  fone_ = grid_in(ui_->grid_fone_box, *fone_src_, "grid_fone");
  rozr_ = grid_in(ui_->grid_rozr_box, *rozr_src_, "grid_rozr");
  auto& r = *roz_src_;
  ui::GridColumn rest = r.column("POZOSTAJE", "Pozostaje", 80);
  rest.format = [](const Value& v) { return v.number() == 0 ? QString() : money(v.number()); };
  ui::GridColumn dni = r.column("DNI", "Dni", 45);
  // A settled document shows no days. The blank is an empty string rather than 0, since 0 is a
  // real answer: due today.
  dni.compute = [](const ui::GridRow& row) {
    return row.number("POZOSTAJE") == 0 ? Value(std::string()) : Value(row.number("DNI"), 0);
  };
  roz_->set_columns({r.column("SYSTEM", "System", 45), r.column("DATA", "Data", 75),
                     r.column("DOKUMENT", "Dokument", 110), r.column("KWOTA", "Kwota", 80), rest,
                     r.column("TERMIN", "Termin", 75), dni, r.column("UWAGI", "Uwagi", 330)});
  // The colour comes from the stored values, not from the blanked cells, so a settled row is grey
  // however old it is.
  roz_->set_row_style([](const ui::GridRow& row) {
    ui::RowStyle st;
    st.background = ui::rgb_colour(receivable_colour(row.number("POZOSTAJE"), row.number("DNI")));
    return st;
  });
  roz_->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto& f = *fone_src_;
  fone_->set_columns({f.column("OZNACZENIE", "Oznaczenie", 150), f.column("NAZWA", "Opis", 380),
                      f.column("ILOSC", u("Ilość"), 70), f.column("CENA", "Cena", 80)});
  auto& m = *rozr_src_;
  // The headings follow the clock's year in the same order as the model's year columns: in 2026
  // ROK3 is headed 2023 and ROK is headed 2026.
  const int year = cx_.clock().today().year();
  ui::GridColumn current = m.column("ROK", QString::number(year), 90);
  current.background = [](const ui::GridRow&) { return QColor(255, 255, 0); };
  rozr_->set_columns({m.column("MIESIAC", "", 30), m.column("OPIS", "Kategorii", 150),
                      m.column("ROK3", QString::number(year - 3), 90),
                      m.column("ROK2", QString::number(year - 2), 90),
                      m.column("ROK1", QString::number(year - 1), 90), current});
  // The model reads the document cursor's current record, so lines() has to run after the move and
  // before the refresh.
  connect(roz_, &ui::GridView::row_changed, this, [this](qint64) {
    model_.lines();
    fone_->refresh();
  });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { close(); });
  ui_->pole_nal->setText(money(0));
  ui_->pole_zal->setText(money(0));
  resize(900, 700);
  set_front_control(roz_);
}

PokRozWindow::~PokRozWindow() = default;

void PokRozWindow::activated() {
  read();
}

void PokRozWindow::read() {
  if (read_) return;
  // Set before the work starts, so an activation that arrives during the reading returns at once.
  read_ = true;
  model_.read();
  ui_->ch_qel->setChecked(model_.read_qel());
  ui_->ch_vud->setChecked(model_.read_vud());
  ui_->pole_nal->setText(money(model_.naleznosci()));
  ui_->pole_zal->setText(money(model_.zaleglosci()));
  roz_->refresh();
  roz_->go_to_row(0);
  rozr_->refresh();
  // Called here directly, so the lines belong to the first document whether or not go_to_row(0)
  // reports a change of row.
  model_.lines();
  fone_->refresh();
}

void register_pok_roz(Registry& r) {
  ui::add_window_class(r, "pok_roz", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Without a numeric first argument the window opens for contractor 0.
    return new PokRozWindow(cx, !a.empty() && a[0].is_number() ? a[0].number() : 0);
  });
  r.add("pok_roz", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("pok_roz"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
