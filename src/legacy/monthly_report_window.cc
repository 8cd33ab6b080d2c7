/*
 * Builds one form for both the sales and the costs report, with the kind letter choosing the rows,
 * the object names and the layout. The constructor puts a grid over TPK beside read-only boxes
 * that start at 0.00, then wires the buttons to pick_folder, print and export_file. Printing and
 * exporting are handed the context and run outside this class, so both put TPK back on its first
 * row and refresh the grid afterwards.
 */
#include "legacy/monthly_report_window.h"

#include <QGridLayout>

#include "legacy/monthly_export.h"
#include "legacy/report_run.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "shell/settings/folder_settings.h"

namespace qel::legacy {

namespace {

// UTF-8 text, so the names go through QString::fromUtf8. Entry m stands in grid column m + 1,
// since column 0 holds the row captions: kMonths[2], "Marzec", is in column 3.
const char* const kMonths[] = {"Styczeń",  "Luty",        "Marzec",   "Kwiecień",
                               "Maj",      "Czerwiec",    "Lipiec",   "Sierpień",
                               "Wrzesień", "Październik", "Listopad", "Grudzień"};

}  // namespace

// A kind other than 'S' gets the costs form here and the rap_kos layout in print; 'Z' itself is
// not tested for.
MonthlyReportForm::MonthlyReportForm(Context& cx, char kind, QWidget* parent)
    : shell::users::MalyForm(parent),
      cx_(cx),
      kind_(kind),
      source_(std::make_unique<ui::AliasGridSource>(cx, "TPK")) {
  const bool sales = kind == 'S';
  setObjectName(sales ? "rap_spr" : "rap_kos");
  setWindowTitle("...");
  auto* grid = new QGridLayout(this);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({source_->column("kod", "Kod", 50), source_->column("nazwa", "Nazwa", 300)});
  grid_->setMinimumSize(420, 160);
  grid->addWidget(grid_, 0, 0, 1, 14);
  auto* rok = new QLabel("....", this);
  rok->setObjectName("lab_rok");
  grid->addWidget(rok, 1, 0);
  for (int m = 0; m < 12; ++m)
    grid->addWidget(new QLabel(QString::fromUtf8(kMonths[m]), this), 1, m + 1);
  struct Row {
    const char* caption;
    char suffix;
  };
  const std::vector<Row> rows = sales ? std::vector<Row>{{"Sprzed.brutto", 'u'}}
                                      : std::vector<Row>{{"Usługi", 'u'},
                                                         {"Towary", 't'},
                                                         {"Środki trwałe", 'p'},
                                                         {"Marża (%)", 'm'},
                                                         {"Pracownicy", 'z'}};
  int r = 2;
  for (const Row& row : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 0);
    for (int m = 1; m <= 13; ++m) {
      auto* b = new ui::TextBox(this);
      // The row with suffix 'u' gets pole_01u to pole_12u for the months and pole_u for the 13th
      // box, which carries no month number.
      b->setObjectName(m <= 12 ? QString("pole_%1%2").arg(m, 2, 10, QChar('0')).arg(row.suffix)
                               : QString("pole_%1").arg(row.suffix));
      b->setReadOnly(true);
      b->set_value("0.00");
      b->setMaximumWidth(b->fontMetrics().averageCharWidth() * 11);
      grid->addWidget(b, r, m);
    }
    ++r;
  }
  grid->addWidget(new QLabel("Folder docelowy", this), r, 0);
  pth_ = new ui::TextBox(this);
  pth_->setObjectName("pole_pth");
  pth_->set_value("C:\\raporty");
  grid->addWidget(pth_, r, 1, 1, 6);
  // The lambda reads r by reference when called. r stays at the folder row from here on, so the
  // buttons land one row below it: for sales the folder is in row 3 and the buttons are in row 4.
  auto button = [&](const char* name, const char* caption, int col) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    grid->addWidget(b, r + 1, col, 1, 2);
    return b;
  };
  auto* pick = button(sales ? "Command5" : "Command4", "wybierz", 7);
  format_ = new ui::OptionGroup(this, Qt::Horizontal);
  format_->setObjectName("opc_rodzaj");
  format_->add_option("Option1", "DBF");
  format_->add_option("Option2", "XLS");
  format_->set_value(2);
  grid->addWidget(format_, r, 9, 1, 3);
  // Object names differ by kind: Command3 is the print button for sales but the export button for
  // costs, so a look-up by name has to know the kind.
  print_ = button(sales ? "Command3" : "Command2", "Wydruk", 0);
  export_ = button(sales ? "Command4" : "Command3", "Eksport", 2);
  auto* end = button("Command1", "Koniec", 12);
  connect(pick, &QPushButton::clicked, this, [this] { pick_folder(); });
  connect(print_, &QPushButton::clicked, this, [this] { print(); });
  connect(export_, &QPushButton::clicked, this, [this] { export_file(); });
  connect(end, &QPushButton::clicked, this, [this] { accept(); });
  set_front_control(grid_);
}

// When no folder comes back the box is emptied; the earlier path is not kept.
void MonthlyReportForm::pick_folder() {
  const auto chosen = cx_.dialogs->choose_folder("Folder docelowy", pth_->value());
  pth_->set_value(chosen ? chosen->string() : std::string());
}

// The button is off while the layout runs, so a second click cannot start another run. Both go_top
// calls are guarded because TPK may not be open, in which case run_legacy_layout returns false. An
// empty pdf_file sends the output to the printer.
bool MonthlyReportForm::print() {
  print_->setEnabled(false);
  store::Session& s = *cx_.session;
  if (s.area("TPK")) s.go_top("TPK");
  const bool ok = run_legacy_layout(cx_, kind_ == 'S' ? "rap_spr" : "rap_kos", "TPK", "", pdf_file);
  if (s.area("TPK")) s.go_top("TPK");
  grid_->refresh();
  print_->setEnabled(true);
  return ok;
}

void MonthlyReportForm::export_file() {
  export_->setEnabled(false);
  // A Windows path of the settings ("C:\raporty") stands for its folder here.
  const std::string typed = pth_->value();
  // An empty path from native_folder falls back to the typed text, unchanged.
  const auto native = shell::settings::native_folder(cx_, typed);
  write_monthly_export(cx_, kind_, native.empty() ? typed : native.string(),
                       format_->value() == 1 ? ExportFormat::Dbf : ExportFormat::Xls);
  store::Session& s = *cx_.session;
  if (s.area("TPK")) s.go_top("TPK");
  grid_->refresh();
  export_->setEnabled(true);
}

}  // namespace qel::legacy
