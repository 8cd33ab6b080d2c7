/*
 * Shows the client card and keeps its event list, filter boxes and print button in step. The
 * constructor creates the cursor, reads the texts, builds the widgets and loads the list, in that
 * order. An edit to a filter box only marks the list stale, and odswiez then refills the cursor
 * from the boxes and allows printing again. Printing uses the rows already in the cursor and the
 * texts held by the window, so paper and screen agree.
 */
#include "crm/card/client_card_window.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crm/records/task_columns.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "shell/lib/areas.h"
#include "shell/services/crm_routines.h"
#include "trade/documents/print_choice.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}
std::string date_text(Date d) {
  return d.empty() ? std::string() : text::dtoc(d);
}
// Blank or unreadable input becomes an empty Date, not an error. In fill_card_list that opens the
// range when it is the start, but shuts out dated records when it is the end.
Date date_of(const QLineEdit* e) {
  const auto d = text::ctod(text::alltrim(e->text().toStdString()));
  return d ? *d : Date();
}

}  // namespace

ClientCardWindow::ClientCardWindow(Context& cx, double client, QWidget* parent)
    : ui::Window(parent), cx_(cx), client_(client) {
  setObjectName("crm_k_kl");
  setWindowTitle("Karta klienta");
  // Has to come before build(), which binds the grid to this cursor by its alias.
  make_card_list(cx_);
  texts_ = card_texts(cx_, client_);
  build();
  findChild<QLineEdit*>("pole_kod")->setText(q(text::alltrim(text::str(client_, 6))));
  opis_->setPlainText(q(texts_.opis));
  kntk_->setPlainText(q(texts_.kontakt));
  const CardFilter f = card_filter(cx_);
  for (size_t i = 0; i < 3; ++i) status_[i]->setChecked(f.status[i]);
  rej_do_->setText(q(date_text(f.rej_do)));
  ter_do_->setText(q(date_text(f.ter_do)));
  // Connected only after the defaults are set, because setChecked emits toggled and would mark the
  // list stale at once. The line edits use textEdited, which Qt sends for typing but not for
  // setText.
  for (QCheckBox* b : status_) connect(b, &QCheckBox::toggled, this, [this] { mark_stale(); });
  for (QLineEdit* e : {rej_od_, rej_do_, ter_od_, ter_do_})
    connect(e, &QLineEdit::textEdited, this, [this] { mark_stale(); });
  set_escape_closes(true);
  date_boxes({"pole_rej_od", "pole_rej_do", "pole_ter_od", "pole_ter_do"});
  set_front_control(grid_);
  // The first load comes last, since it reads the filter boxes and writes to the grid, the
  // vehicles box and both buttons.
  odswiez();
}

ClientCardWindow::~ClientCardWindow() {
  // The grid is a child widget and Qt deletes it with the window; only the pointer is dropped
  // here.
  grid_ = nullptr;
}

void ClientCardWindow::build() {
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel("Klient:", this), 0, 0);
  auto* kod = new QLineEdit(this);
  kod->setObjectName("pole_kod");
  kod->setReadOnly(true);
  lay->addWidget(kod, 0, 1);
  // Adds a caption and a read-only box below it, both two grid columns wide, which is why the
  // three calls start at columns 0, 2 and 4.
  auto memo = [&](const char* name, const char* caption, int col) {
    lay->addWidget(new QLabel(QString::fromUtf8(caption), this), 1, col, 1, 2);
    auto* e = new QPlainTextEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMaximumHeight(110);
    lay->addWidget(e, 2, col, 1, 2);
    return e;
  };
  opis_ = memo("pole_opis", "Nazwa i adres klienta", 0);
  kntk_ = memo("pole_kntk", "Osoby do kontaktów", 2);
  sam_ = memo("pole_sam", "Pojazdy", 4);

  lay->addWidget(new QLabel("Zdarzenia", this), 3, 0);
  // The grid receives the source by reference, so the window keeps ownership of it in source_.
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kCardList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({text_column(1, "*", 25,
                                  [](const ui::GridRow& r) {
                                    return card_mark(r.text("komentarz"), r.text("poziom"),
                                                     r.field("sub_kat").number());
                                  }),
                      text_column(2, "Status", 40, text_cell("status")),
                      text_column(3, "Dla", 35, text_cell("przeznacz")),
                      text_column(4, "termin", 110,
                                  [](const ui::GridRow& r) {
                                    // A missing deadline is shown as an empty date mask so that
                                    // the hour keeps its place: no date with termin_g "10:30"
                                    // gives the dots followed by " (10:30)".
                                    const Date d = r.field("termin").date();
                                    return (d.empty() ? std::string("    .  .  ") : text::dtoc(d)) +
                                           " (" + r.text("termin_g") + ")";
                                  }),
                      text_column(5, "Dla kogo", 110, text_cell("prac_opis")),
                      text_column(6, "kategoria", 110, text_cell("kat_opis")),
                      text_column(7, "Osoba kontakt.", 110, text_cell("osoba")),
                      text_column(8, "Telefon kontakt.", 90, text_cell("tel_osoba")),
                      text_column(9, "Klasa", 70, classes_cell),
                      text_column(10, "z dnia", 120, moment_cell("time_rej")),
                      text_column(11, "zadanie", 200, memo_cell("tresc")),
                      text_column(12, "komentarz", 150, memo_cell("komentarz")),
                      text_column(13, "Poprzednik", 120, moment_cell("time_prev")),
                      text_column(14, "Następnik", 120, moment_cell("time_next"))});
  grid_->set_row_style(status_colours(cx_));
  lay->addWidget(grid_, 4, 0, 1, 5);

  auto* filters = new QGroupBox(this);
  auto* fl = new QGridLayout(filters);
  // The order has to match CardFilter::status (NEW, AKT, OLD), because filter() and the
  // constructor pair boxes and flags by index alone.
  const char* caps[] = {"oczekujące", "w toku", "zrealizowane"};
  for (int i = 0; i < 3; ++i) {
    status_[i] = new QCheckBox(QString::fromUtf8(caps[i]), filters);
    status_[i]->setObjectName(QString("ch_st%1").arg(i + 1));
    fl->addWidget(status_[i], i, 0, 1, 2);
  }
  auto date = [&](const char* name, int row, int column) {
    auto* e = new QLineEdit(filters);
    e->setObjectName(name);
    // Ten characters hold a full date with a four-digit year and two separators.
    e->setMaxLength(10);
    fl->addWidget(e, row, column);
    return e;
  };
  fl->addWidget(new QLabel("zaplanowane w okresie:", filters), 3, 0, 1, 2);
  rej_od_ = date("pole_rej_od", 4, 0);
  fl->addWidget(new QLabel("do:", filters), 5, 0);
  rej_do_ = date("pole_rej_do", 5, 1);
  fl->addWidget(new QLabel("z terminem realizacji:", filters), 6, 0, 1, 2);
  ter_od_ = date("pole_ter_od", 7, 0);
  fl->addWidget(new QLabel("do:", filters), 8, 0);
  ter_do_ = date("pole_ter_do", 8, 1);
  odswiez_ = new QPushButton(QString::fromUtf8("Odśwież listę"), filters);
  odswiez_->setObjectName("bt_odswiez");
  drukuj_ = new QPushButton("Drukuj", filters);
  drukuj_->setObjectName("bt_drukuj");
  auto* cancel = new QPushButton("Rezygnacja", filters);
  cancel->setObjectName("bt_rezygnacja");
  fl->addWidget(odswiez_, 9, 0, 1, 2);
  fl->addWidget(drukuj_, 10, 0, 1, 2);
  fl->addWidget(cancel, 11, 0, 1, 2);
  lay->addWidget(filters, 4, 5);
  connect(odswiez_, &QPushButton::clicked, this, [this] { odswiez(); });
  connect(drukuj_, &QPushButton::clicked, this, [this] { drukuj(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

CardFilter ClientCardWindow::filter() const {
  CardFilter f;
  for (size_t i = 0; i < 3; ++i) f.status[i] = status_[i]->isChecked();
  f.rej_od = date_of(rej_od_);
  f.rej_do = date_of(rej_do_);
  f.ter_od = date_of(ter_od_);
  f.ter_do = date_of(ter_do_);
  return f;
}

// Nothing compares old and new values, so setting a box back to its former state leaves the list
// stale. Only odswiez clears the mark.
void ClientCardWindow::mark_stale() {
  stale_ = true;
  odswiez_->setStyleSheet("background-color: rgb(0,255,0);");
  drukuj_->setEnabled(false);
}

// Rereads all the card texts but keeps just the vehicles; the address and contacts stay as they
// were when the window was made. The refresh that follows also applies filter edits not yet
// confirmed with the button.
void ClientCardWindow::activated() {
  texts_.pojazdy = card_texts(cx_, client_).pojazdy;
  odswiez();
}

void ClientCardWindow::odswiez() {
  sam_->setPlainText(q(texts_.pojazdy));
  fill_card_list(cx_, client_, filter());
  // The cursor is filled first and the grid reads it afterwards. The stale mark goes last, once
  // boxes and rows match.
  grid_->refresh();
  grid_->show_current();
  stale_ = false;
  odswiez_->setStyleSheet("");
  drukuj_->setEnabled(true);
}

void ClientCardWindow::drukuj() {
  // The button is disabled while the list is stale, but this method can also be invoked directly,
  // so the state is tested again.
  if (stale_) return;
  if (cx_.session->reccount(kCardList) == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie ma nic do drukowania...", "Przykro mi...", 4);
    return;
  }
  const QString folder = QDir::currentPath();  // the printer dialog may change it
  // The document is made inside the callback from the window's current texts and rows; the
  // callback holds this window by pointer.
  trade::print_on_chosen(cx_, [this] { return card_document(cx_, client_, texts_); });
  QDir::setCurrent(folder);
}

void register_client_card(Registry& r) {
  using A = std::vector<Value>&;
  // crm_k_kl (client code): modal.
  ui::add_window_class(r, "crm_k_kl", [](Context& cx, A a) -> QWidget* {
    // Without a session or the CRM table no window is made and the caller gets null.
    if (!cx.session || !shell::lib::open_area(*cx.session, "CRM")) return nullptr;
    // A missing argument becomes client 0, for which the card has no address and no contacts.
    return new ClientCardWindow(cx, a.empty() ? 0 : a[0].number());
  });
  ui::add_window_procedure(r, "crm_k_kl");
}

}  // namespace qel::crm
