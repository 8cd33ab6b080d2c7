/*
 * Runs the analysis once, in the constructor, and lays its figures out as read-only fields;
 * nothing is calculated again while the window is open. a_ has to be filled before fill_turnover
 * and fill_log, which read from it and place their boxes through add_field. The two buttons pass
 * the product on in different ways: stany() as an argument, karta() through the current record of
 * CN.
 */
#include "catalogue/detail/turnover_analysis_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/utf8.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_turnover_analysis_window.h"

namespace qel::catalogue {
namespace {

using ui::q;

// A product without turnover lines has empty dates, and its fields stay blank.
std::string date_text(Date d) {
  return d.empty() ? std::string() : text::dtoc(d);
}

}  // namespace

TurnoverAnalysisWindow::TurnoverAnalysisWindow(Context& cx, double ind, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::TurnoverAnalysisWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  a_ = analyse_turnover(cx_, ind);
  const std::string code = text::rtrim(a_.kod_prod);
  ui_->lbl_naglowek->setText(q("Analiza obrotu: " + code));
  ui_->lbl_towar->setText(
      q(trade::int_text(a_.ind) + "   " + code + "   " + text::rtrim(a_.nazwa)));
  // The prefix keeps the object names of the two blocks apart, as in "pole_od" and "z_pole_od".
  // Limits are shown for the product alone because the analysis does not collect them for the
  // substituted ones.
  fill_turnover(ui_->lay_towar, "", a_.own, true);
  fill_turnover(ui_->lay_zamienniki, "z_", a_.substituted, false);
  ui_->lbl_zamienniki->setText(q(substitutes_line(a_.visited)));
  fill_log(ui_->lay_sgrad);
  connect(ui_->bt_stany, &QPushButton::clicked, this, [this] { stany(); });
  connect(ui_->bt_karta, &QPushButton::clicked, this, [this] { karta(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(ui_->bt_rezygnacja);
}

TurnoverAnalysisWindow::~TurnoverAnalysisWindow() = default;

// A logical column takes two grid columns, caption and box: col 1 fills grid columns 2 and 3.
// Label and box are children of the window, so the caller must not delete the returned box.
QLineEdit* TurnoverAnalysisWindow::add_field(QGridLayout* lay, int row, int col,
                                             const char* caption, const std::string& name,
                                             const std::string& value) {
  auto* label = new QLabel(QString::fromUtf8(caption), this);
  auto* box = new QLineEdit(q(value), this);
  box->setObjectName(q(name));
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignRight);
  lay->addWidget(label, row, col * 2);
  lay->addWidget(box, row, col * 2 + 1);
  return box;
}

void TurnoverAnalysisWindow::fill_turnover(QGridLayout* lay, const char* prefix, const Turnover& t,
                                           bool limits) {
  const std::string p = prefix;
  add_field(lay, 0, 0, "w obrocie od:", p + "pole_od", date_text(t.first));
  add_field(lay, 0, 1, "do:", p + "pole_do", date_text(t.last));
  add_field(lay, 0, 2, "ilość dni:", p + "pole_dni", std::to_string(t.days));
  // Grid column 3 holds the boxes of logical column 1, so this heading stands right above the
  // averages that start in row 2.
  lay->addWidget(new QLabel(QString::fromUtf8("średnio na 30 dni"), this), 1, 3);
  const struct {
    const char* caption;
    const char* name;
    double total;
  } groups[] = {{"zakupy ilościowo:", "zakupy", t.zakupy},
                {"sprzedaż ilościowo", "sprzedaz", t.sprzedaz},
                {"rozchody ilościowo", "rozchody", t.rozchody}};
  int row = 2;
  for (const auto& g : groups) {
    add_field(lay, row, 0, g.caption, p + "pole_" + g.name, quantity_text(g.total));
    // The average spreads the total over the whole period: 90 pieces in 45 days show as 60.0.
    add_field(lay, row, 1, "", p + "pole_sr_" + g.name, quantity_text(t.per30(g.total)));
    ++row;
  }
  // The three groups leave `row` at 5, where the stock goes. Below, the first call of each pair
  // advances the row and the second stays on it: the limits take row 6 and the orders row 7, or
  // row 6 when there are no limits.
  add_field(lay, row, 0, "stan ksieg.", p + "pole_stan", quantity_text(t.stan));
  add_field(lay, row, 1, "stan dysp.", p + "pole_stan_dp", quantity_text(t.stan_dp));
  if (limits) {
    add_field(lay, ++row, 0, "stan min.", p + "pole_stan_min", quantity_text(t.stan_min));
    add_field(lay, row, 1, "stan max.", p + "pole_stan_max", quantity_text(t.stan_max));
  }
  add_field(lay, ++row, 0, "zam.odbiorców", p + "pole_zam_o", quantity_text(t.zam_o));
  add_field(lay, row, 1, "zam.u dostawc.", p + "pole_zam_d", quantity_text(t.zam_d));
}

void TurnoverAnalysisWindow::fill_log(QGridLayout* lay) {
  const SearchLogCounts& c = a_.log;
  add_field(lay, 0, 0, "ilość zapytań ogółem:", "pole_sg_ogolem", count_text(c, c.total));
  lay->addWidget(new QLabel("w tym:", this), 1, 0);
  add_field(lay, 2, 0, "skutecznych:", "pole_sg_ok", count_text(c, c.ok));
  add_field(lay, 2, 1, "nieskutecznych:", "pole_sg_no", count_text(c, c.no));
  add_field(lay, 3, 0, "magazyn:", "pole_sg_mag", count_text(c, c.store));
  add_field(lay, 3, 1, "serwis:", "pole_sg_serwis", count_text(c, c.service));
  auto* status = new QLabel(q(c.status), this);
  status->setObjectName("lbl_sg_status");
  // Spans four grid columns, the width of two caption and box pairs, so a long status does not
  // widen the first caption column.
  lay->addWidget(status, 4, 0, 1, 4);
}

// Finds labels only. The figures are QLineEdit boxes, so a name such as "pole_od" gives an empty
// string, as an unknown name does.
QString TurnoverAnalysisWindow::text_of(const char* label) const {
  const QLabel* l = findChild<QLabel*>(label);
  return l ? l->text() : QString();
}

void TurnoverAnalysisWindow::stany() {
  // Index 0 stands for no product, for which analyse_turnover returns an empty result, so there is
  // nothing to open.
  if (a_.ind != 0) shell::lib::run_or_tell(cx_, "pok_stany", {Value(a_.ind, 0)});
}

void TurnoverAnalysisWindow::karta() {
  // pok_tow gets no argument, so CN is put on the analysed product first; its record may have
  // moved since the analysis.
  if (cx_.session && trade::is_open(*cx_.session, "CN"))
    trade::seek_index(*cx_.session, "CN", a_.ind);
  shell::lib::run_or_tell(cx_, "pok_tow");
}

bool anal_ind(Context& cx, double ind) {
  if (!cx.session) return false;
  // The analysis is complete once the constructor returns, before the window is shown.
  TurnoverAnalysisWindow w(cx, ind);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
