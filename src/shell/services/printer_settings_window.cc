#include "shell/services/printer_settings_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "shell/services/state.h"

namespace qel::shell::services {
namespace {

constexpr int kNameWidth = 200;

using ui::q;

}  // namespace

PrinterSettings::PrinterSettings(Context& cx, std::filesystem::path list, QWidget* parent)
    : ui::Window(parent), cx_(cx), list_(std::move(list)) {
  setObjectName("ustaw_druk");
  setWindowTitle("Ustawienia drukarek");
  set_escape_closes(true);
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* heading = new QLabel("Drukuj bezpośrednio na:", this);
  heading->setObjectName("lab_naglowek");
  top->addWidget(heading, 1);
  auto* save_top = new QPushButton("Zapisz", this);
  save_top->setObjectName("bt_zapisz1");
  top->addWidget(save_top);
  lay->addLayout(top);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget(scroll);
  auto* groups = new QVBoxLayout(inner);
  for (const SlotGroup& g : slot_groups()) add_group(inner, g);
  groups->addStretch();
  scroll->setWidget(inner);
  lay->addWidget(scroll, 1);

  auto* bottom = new QHBoxLayout;
  auto* save_bottom = new QPushButton("Zapisz", this);
  save_bottom->setObjectName("bt_zapisz2");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  bottom->addStretch();
  bottom->addWidget(save_bottom);
  bottom->addWidget(cancel);
  lay->addLayout(bottom);

  // Both buttons run the one save routine through the hidden field.
  pole_save_ = new QLineEdit(this);
  pole_save_->setObjectName("pole_save");
  pole_save_->hide();
  QObject::connect(pole_save_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t == "1") {
      pole_save_->blockSignals(true);
      pole_save_->clear();
      pole_save_->blockSignals(false);
      save();
    }
  });
  for (QPushButton* b : {save_top, save_bottom})
    QObject::connect(b, &QPushButton::clicked, this, [this] { pole_save_->setText("1"); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  resize(760, 620);
  load();
}

void PrinterSettings::add_group(QWidget* into, const SlotGroup& g) {
  auto* box = new QGroupBox(q(g.caption), into);
  box->setObjectName(q("gr_" + std::string(g.prefix)));
  auto* grid = new QGridLayout(box);
  for (size_t i = 0; i < g.captions.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string p(g.prefix);
    Row r;
    r.system = std::string(g.system);
    r.numer = static_cast<int>(i + 1);
    auto* caption = new QLabel(q(g.captions[i]), box);
    r.ask = new QCheckBox("wybór przed wydrukiem", box);
    r.ask->setObjectName(q("c" + p + "_" + n));
    r.name = new QLineEdit(box);
    r.name->setObjectName(q("t" + p + "_" + n));
    r.name->setReadOnly(true);
    r.name->setMaxLength(kNameWidth);
    r.pick = new QPushButton("?", box);
    r.pick->setObjectName(q("b" + p + "_" + n));
    r.pick->setFixedWidth(28);
    const int line = static_cast<int>(i);
    grid->addWidget(caption, line, 0);
    grid->addWidget(r.ask, line, 1);
    grid->addWidget(r.name, line, 2);
    grid->addWidget(r.pick, line, 3);
    grid->setColumnStretch(2, 1);
    QPushButton* pick = r.pick;
    QObject::connect(r.ask, &QCheckBox::toggled, pick, [pick](bool on) { pick->setEnabled(!on); });
    r.ask->setChecked(true);
    pick->setEnabled(false);
    rows_.push_back(r);
    const size_t at = rows_.size() - 1;
    QObject::connect(pick, &QPushButton::clicked, this, [this, at] { pick_printer(rows_[at]); });
  }
  into->layout()->addWidget(box);
}

void PrinterSettings::load() {
  const auto file_rows = read_printer_list(cx_, list_);
  if (!file_rows) return;
  // In file order, so a later row for a slot overrides an earlier one.
  for (const PrinterSlot& s : *file_rows) {
    const Row* r = row(text::alltrim(s.system), s.numer);
    if (!r) continue;
    r->ask->setChecked(text::alltrim(s.opis).empty());
    r->name->setText(QString::fromStdString(s.opis));
  }
}

const PrinterSettings::Row* PrinterSettings::row(const std::string& system, int numer) const {
  for (const Row& r : rows_)
    if (r.system == system && r.numer == numer) return &r;
  return nullptr;
}

void PrinterSettings::pick_printer(const Row& r) {
  std::optional<std::string> chosen;
  if (cx_.dialogs) {
    ui::PrinterRequest req;
    req.title = "Wybierz drukarkę";
    req.names = device::queue_names(*state(cx_).printers);
    req.current = r.name->text().toStdString();
    chosen = cx_.dialogs->choose_printer(req);
  }
  r.name->setText(QString::fromStdString(chosen.value_or("")));
}

std::vector<PrinterSlot> PrinterSettings::assignments() const {
  std::vector<PrinterSlot> out;
  for (const Row& r : rows_)
    out.push_back({r.system, r.numer, r.ask->isChecked() ? "" : r.name->text().toStdString()});
  return out;
}

bool PrinterSettings::save() {
  if (!write_printer_list(cx_, list_, assignments())) return false;
  close();
  return true;
}

PrinterSettings* ustaw_druk(Context& cx) {
  const std::filesystem::path folder = common_printer_folder(cx);
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    std::filesystem::create_directories(folder, ec);
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    if (cx.dialogs)
      cx.dialogs->tell(
          "Opcja wymaga utworzenia foldera c:\\tarmel, w którym zostaną zapisane ustawienia "
          "drukarek...",
          "Nie mogę utworzyć foldera c:\\tarmel...", 4);
    return nullptr;
  }
  auto* w = new PrinterSettings(cx, common_printer_list(cx));
  w->open_modeless();
  return w;
}

}  // namespace qel::shell::services
