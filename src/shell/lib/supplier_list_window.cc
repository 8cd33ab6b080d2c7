#include "shell/lib/supplier_list_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"

namespace qel::shell::lib {
namespace {

constexpr const char* kAlias = "DST";

// Detail boxes in the order the window shows them.
constexpr const char* kDetails[] = {"nazwa", "nazwa_1", "nazwa_2", "kod_poczt", "miasto", "adres",
                                    "kod",   "inf_dod", "nip",     "tel",       "fax"};

std::vector<ui::GridColumn> columns() {
  std::vector<ui::GridColumn> c(5);
  c[0] = {"Column1", "ID.", "kod", {}, {}, 60, Qt::AlignRight | Qt::AlignVCenter, {}};
  c[1] = {"Column2", "Nazwa-1", "nazwa_1", {}, {}, 220, {}, {}};
  c[2] = {"Column3", "Nazwa-2", "nazwa_2", {}, {}, 220, {}, {}};
  c[3] = {"Column4", "Skrót", "nazwa", {}, {}, 140, {}, {}};
  c[4] = {"Column5", "NIP", "nip", {}, {}, 110, {}, {}};
  return c;
}

}  // namespace

SupplierList::SupplierList(Context& cx, QWidget* parent)
    : ui::Window(parent, {true, true, true, false}), cx_(cx) {
  setObjectName("dostawcy");
  setWindowTitle(QString::fromUtf8(" Kartoteka dostawców"));
  set_release_on_close(true);
  set_escape_closes(true);
  auto* layout = new QVBoxLayout(this);
  rows_ = std::make_unique<AliasRows>(*cx_.session, kAlias);
  grid_ = new ui::GridView(*rows_, this);
  grid_->setObjectName("grid1");
  grid_->set_columns(columns());
  layout->addWidget(grid_);
  auto* details = new QGridLayout;
  int n = 0;
  for (const char* f : kDetails) {
    auto* box = new QLineEdit(this);
    box->setObjectName(f);
    box->setReadOnly(true);
    boxes_[f] = box;
    details->addWidget(box, n / 3, n % 3);
    ++n;
  }
  layout->addLayout(details);
  delete_ = new QPushButton(QString::fromUtf8("Usuń"), this);
  delete_->setObjectName("bt_usun");
  layout->addWidget(delete_);
  QObject::connect(grid_, &ui::GridView::row_changed, this, [this](qint64) { show_short_dst(); });
  show_short_dst();
}

QLineEdit* SupplierList::box(const std::string& field) const {
  auto it = boxes_.find(field);
  return it == boxes_.end() ? nullptr : it->second;
}

void SupplierList::show_short_dst() {
  store::Session& s = *cx_.session;
  for (auto& [name, b] : boxes_) {
    const Value v = field_or(s, kAlias, name, Value(""));
    // The code shows in 4 characters.
    const std::string shown = name != "kod"   ? v.text()
                              : v.is_number() ? text::str(v.number(), 4)
                                              : text::left(v.text(), 4);
    b->setText(QString::fromStdString(shown));
    b->setReadOnly(true);
  }
  const bool removed = field_text(s, kAlias, "stat_acc") == "A";
  delete_->setText(QString::fromUtf8(removed ? "Przywróć" : "Usuń"));
}

void dostawcy(Context& cx) {
  if (!cx.session) return;
  auto* w = new SupplierList(cx);
  if (cx.windows) cx.windows->put("dst_obj", w);
  w->exec_modal();
}

}  // namespace qel::shell::lib
