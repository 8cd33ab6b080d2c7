/*
 * Shows the rows of ROB in a grid with four totals below it. document_totals() makes one pass over
 * the rows, gathers the nets by VAT rate and works out the tax from those sums; refresh() redraws
 * the grid, calls it and writes the labels. The constructor ends with refresh(), so rows added
 * later need another call. The grid gets its columns only in the constructor, so ROB has to be
 * open before the form is made.
 */
#include "legacy/document_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <map>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::legacy {
namespace {

bool taxed(int rate) {
  for (int r : {24, 23, 22, 19, 12, 9, 8, 7, 6, 5, 4, 3, 2})
    if (rate == r) return true;
  return false;
}
// These rates add to the net and the gross but bring no VAT.
bool untaxed(int rate) {
  return rate == 0 || rate == -1 || rate == -2;
}

QLabel* total_label(QWidget* parent, const char* name) {
  auto* l = new QLabel("0.00", parent);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

// The tax is taken once on each rate's whole net, not row by row. Two rows of 1 × 1.02 at 23 give
// a net of 2.04, VAT of 0.47 (0.4692 rounded) and a gross of 2.51; taxed row by row the VAT would
// be 0.23 twice, 0.46. An alias that isn't open gives all zeros.
DocumentTotals document_totals(Context& cx, const std::string& alias) {
  DocumentTotals t;
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(alias);
  if (!wa) return t;
  std::map<int, double> nets;
  {
    shell::lib::RecordGuard keep(s, alias);
    s.scan(*wa, [&] {
      const double il = trade::num(s, alias, "ilosc");
      const double cr = trade::num(s, alias, "cenar");
      const double vt = trade::num(s, alias, "vat");
      t.quantity += il;
      t.value += il * cr;
      const int rate = static_cast<int>(vt);
      // The comparison drops rates with a fraction: 22.5 is cut to 22 and no longer matches. Such
      // a row, or one at an unlisted rate such as 10, still counts in quantity and value but not
      // in net, VAT or gross.
      if (rate == vt && (taxed(rate) || untaxed(rate)))
        nets[rate] = trade::r2(nets[rate] + trade::r2(il * cr));
      return true;
    });
  }
  for (const auto& [rate, net] : nets) {
    t.net = trade::r2(t.net + net);
    if (taxed(rate)) t.vat = trade::r2(t.vat + trade::r2(net * rate / 100));
  }
  t.gross = trade::r2(t.net + t.vat);
  return t;
}

DocumentViewForm::DocumentViewForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent),
      cx_(cx),
      source_(std::make_unique<ui::AliasGridSource>(cx, "ROB")) {
  setObjectName("pok_dok");
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  auto* frame = new QFrame(this);
  frame->setObjectName("Container1");
  auto* head = new QGridLayout(frame);
  auto* dok = new QLabel("...", frame);
  dok->setObjectName("lab_dok");
  auto* date = new QLabel("z dnia:", frame);
  date->setObjectName("lab_data");
  auto* ktr = new QLabel("...", frame);
  ktr->setObjectName("lab_ktr");
  head->addWidget(dok, 0, 0);
  head->addWidget(date, 0, 1);
  head->addWidget(ktr, 1, 0, 1, 2);
  lay->addWidget(frame, 0, 0, 1, 4);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->setFocusPolicy(Qt::ClickFocus);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (cx.session && cx.session->area("ROB"))
    grid_->set_columns({source_->column("ilosc", "Ilość", 80), source_->column("cenar", "Cena", 90),
                        source_->column("vat", "VAT", 50)});
  grid_->setMinimumSize(360, 200);
  lay->addWidget(grid_, 1, 0, 1, 4);
  quantity_ = total_label(this, "lab_razem_il");
  value_ = total_label(this, "lab_razem_war");
  gross_ = total_label(this, "lab_brutto");
  vat_ = total_label(this, "lab_vat");
  lay->addWidget(quantity_, 2, 0);
  lay->addWidget(value_, 2, 1);
  lay->addWidget(vat_, 2, 2);
  lay->addWidget(gross_, 2, 3);
  auto* end = new QPushButton("Koniec", this);
  end->setObjectName("Command1");
  lay->addWidget(end, 3, 3);
  connect(end, &QPushButton::clicked, this, [this] { release(); });
  set_front_control(end);
  refresh();
}

// Defined here because the header only declares AliasGridSource, and unique_ptr needs the full
// type to delete it.
DocumentViewForm::~DocumentViewForm() = default;

void DocumentViewForm::refresh() {
  if (cx_.session && cx_.session->area("ROB")) grid_->refresh();
  const DocumentTotals t = document_totals(cx_, "ROB");
  using ui::q;
  quantity_->setText(q(text::alltrim(text::transform(Value(t.quantity, 2), "999,999.99"))));
  value_->setText(q(text::alltrim(text::transform(Value(t.value, 2), "999,999,999.99"))));
  gross_->setText(q(text::alltrim(text::transform(Value(t.gross, 2), "999,999,999.99"))));
  vat_->setText(q(text::alltrim(text::transform(Value(t.vat, 2), "999,999,999.99"))));
  // The totals leave the record where it was, so this step is what puts ROB on its first row after
  // every refresh.
  if (cx_.session && cx_.session->area("ROB")) cx_.session->go_top("ROB");
}

}  // namespace qel::legacy
