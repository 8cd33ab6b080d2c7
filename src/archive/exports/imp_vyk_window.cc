/*
 * Builds the import window by hand and leads the user from a folder, through a test, to the
 * reading of documents. The test fills docs_, and the grid is drawn from it row by row. The read
 * button hands over that same vector without looking at the source again, so what is appended
 * comes from what was listed. It is enabled only once a successful test has found something.
 */
#include "archive/exports/imp_vyk_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "trade/trade_env.h"

namespace qel::archive::exports {

namespace {

// The window is passed as parent, so Qt deletes the label with it.
QLabel* put_label(QWidget* w, QGridLayout* g, const char* name, const std::string& text, int row,
                  int col, int span = 1) {
  auto* l = new QLabel(ui::q(text), w);
  l->setObjectName(name);
  g->addWidget(l, row, col, 1, span);
  return l;
}

QPushButton* put_button(QWidget* w, QGridLayout* g, const char* name, const std::string& text,
                        int row, int col) {
  auto* b = new QPushButton(ui::q(text), w);
  b->setObjectName(name);
  g->addWidget(b, row, col);
  return b;
}

// The second text names the field to look up in SourceDoc::kept. The first three columns have none
// because testuj fills them by position, so they must stay in front.
constexpr std::pair<const char*, const char*> kColumns[] = {{"Rodzaj", ""},
                                                            {"Data", ""},
                                                            {"Num.ewid.", ""},
                                                            {"Data rej.", "src_data_rej"},
                                                            {"Godz.rej.", "src_godzina"},
                                                            {"Dokument", "dokument"},
                                                            {"Dokument-2", "dokument_k"},
                                                            {"Z dnia", "z_dnia"},
                                                            {"Wartość", "wart_r"}};

}  // namespace

ImpVykWindow::ImpVykWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("imp_vyk");
  setWindowTitle(ui::q("Import danych"));
  set_escape_closes(true);
  auto* g = new QGridLayout(this);
  put_label(this, g, "lbl_pth", "Pobierz dane i zaktualizuj stany z foldera", 0, 0, 3);
  pth_ = new ui::TextBox(this);
  pth_->setObjectName("pole_pth");
  pth_->set_value(trade::var_text(cx_, "vyk_imp_pth"));
  g->addWidget(pth_, 1, 0, 1, 2);
  marker_ = put_label(this, g, "lbl_ok", "brak", 1, 2);
  // Ticked and disabled, the box merely tells the user about a limit: the PW test itself is fixed
  // in test_source.
  auto* only = new QCheckBox(ui::q("tylko dokumenty PW"), this);
  only->setObjectName("chk_pw");
  only->setChecked(true);
  only->setEnabled(false);
  g->addWidget(only, 2, 0);
  auto* test = put_button(this, g, "bt_test", "Testuj kartotekę", 2, 1);
  status_ = put_label(this, g, "lbl_status", "określ folder i wciśnij 'testuj'", 3, 0, 3);
  put_label(this, g, "lbl_nowe", "Nowe dokumenty do wczytania", 4, 0, 3);
  list_ = new QTableWidget(0, static_cast<int>(std::size(kColumns)), this);
  list_->setObjectName("lista");
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList heads;
  for (const auto& c : kColumns) heads << ui::q(c.first);
  list_->setHorizontalHeaderLabels(heads);
  g->addWidget(list_, 5, 0, 1, 3);
  read_ = put_button(this, g, "bt_read", "Wczytaj dokumenty", 6, 1);
  read_->setEnabled(false);
  auto* no = put_button(this, g, "bt_rezygnacja", "Rezygnacja", 6, 2);
  // textEdited fires for the user's typing and not for text set by the program.
  connect(pth_, &QLineEdit::textEdited, this, [this] { folder_typed(); });
  connect(test, &QPushButton::clicked, this, [this] { testuj(); });
  connect(read_, &QPushButton::clicked, this, [this] { wczytaj(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(pth_);
}

// The marker is just a hint and doesn't hold back the test. It looks for the catalogue, while the
// test needs three other tables, so "ok" is no promise that the test will pass.
void ImpVykWindow::folder_typed() {
  marker_->setText(folder_holds_data(cx_, pth_->value()) ? "ok" : "brak");
}

void ImpVykWindow::testuj() {
  status_->setText(ui::q("czekaj, sprawdzam kartotekę dokumentów..."));
  status_->setVisible(true);
  TestResult r = test_source(cx_, pth_->value());
  // Leaving before docs_ is touched keeps the grid and the vector in step; both still show the
  // last successful test.
  if (!r.ok) {
    pth_->setFocus();
    return;
  }
  status_->setVisible(false);
  docs_ = std::move(r.docs);
  list_->setRowCount(static_cast<int>(docs_.size()));
  for (int row = 0; row < static_cast<int>(docs_.size()); ++row) {
    const SourceDoc& d = docs_[static_cast<size_t>(row)];
    auto cell = [&](int col, const std::string& t) {
      list_->setItem(row, col, new QTableWidgetItem(ui::q(t)));
    };
    cell(0, "PW");
    cell(1, text::dtoc(d.data));
    cell(2, trade::int_text(d.num_ewid));
    for (int col = 3; col < static_cast<int>(std::size(kColumns)); ++col)
      cell(col, text::alltrim(text::display(d.field(kColumns[col].second))));
  }
  // A later test that finds nothing new turns the button off again.
  read_->setEnabled(!docs_.empty());
}

// The window closes however many documents went in; read_documents reports the number. Documents
// that another station has taken since the test are refused there.
void ImpVykWindow::wczytaj() {
  read_documents(cx_, docs_);
  accept();
}

}  // namespace qel::archive::exports
