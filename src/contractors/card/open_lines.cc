/*
 * Gathers a customer's undelivered lines from ZMP_O, adds goods data from CN and stock from MG,
 * and shows them in a table with three filters. The window gathers once, while it is constructed;
 * its buttons then call pokaz, which filters that kept list and does not read the stock again.
 * Gathering also writes: it gives status "R" to lines found delivered in full.
 */
#include "contractors/card/open_lines.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/card_grid.h"
#include "data/console/has_windows.h"
#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/producer_code.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kLines = "ZMP_O";

// Rounds before the test for zero, so 0.04 shows as an empty cell and not as "0.0"; 3 shows as
// "3.0".
std::string shown(double v) {
  const double r = text::round_half(v, 1);
  return r == 0 ? std::string() : text::ltrim(text::str(r, 12, 1));
}

}  // namespace

std::vector<OpenLine> gather_open_lines(Context& cx, double k) {
  store::Session& s = *cx.session;
  std::vector<OpenLine> out;
  store::WorkArea* wa = shell::lib::open_area(s, kLines);
  if (!wa) return out;
  // Order 2 is sought by customer and status, so writing "R" during the walk could move the record
  // within that order and upset the next skip. The record numbers are kept and the writing is done
  // afterwards.
  std::vector<uint32_t> done;
  {
    shell::lib::RecordGuard back(s, kLines);
    shell::lib::OrderGuard order(s, *wa, 2);
    // The key is the customer in six places and one blank for the empty status: for 42, four
    // blanks, "42" and a blank. It lands on the first open line, and the loop ends at the first
    // other customer or filled status.
    if (order.ok() && shell::lib::seek_in(s, *wa, Value(text::str(k, 6) + " "), 2)) {
      while (!s.eof(kLines) && trade::num(s, kLines, "kontrahent") == k &&
             text::rtrim(trade::txt(s, kLines, "status")).empty()) {
        OpenLine l;
        l.indeks = trade::num(s, kLines, "indeks");
        l.ilosc = trade::num(s, kLines, "ilosc");
        l.rezerwacja = trade::num(s, kLines, "rezerwacja");
        l.realizacja = trade::num(s, kLines, "realizacja");
        l.data = trade::val(s, kLines, "data").date();
        // 5 delivered of 5 ordered closes the line, and so does 6 of 5; 4 of 5 stays open and is
        // listed.
        if (l.realizacja >= l.ilosc) {
          done.push_back(s.recno(kLines));
        } else {
          // Without CN, or without the item in it, the line is still listed, with code, name and
          // flag empty.
          if (trade::is_open(s, "CN")) {
            shell::lib::RecordGuard cn(s, "CN");
            if (trade::seek_index(s, "CN", l.indeks)) {
              l.kod_prod = text::rtrim(trade::txt(s, "CN", "kod_prod"));
              l.nazwa = text::left(text::rtrim(trade::txt(s, "CN", "nazwa")), 20);
              const std::string uzup = trade::txt(s, "CN", "uzup");
              // The flag is the second character of uzup; pokaz passes it to cnv_prod together
              // with the product code.
              l.flaga = uzup.size() > 1 ? uzup.substr(1, 1) : "";
            }
          }
          // Without a stock record both figures stay 0, and line_ready then counts the line as
          // waiting for goods, since something is still to be delivered.
          if (trade::is_open(s, "MG")) {
            shell::lib::RecordGuard mg(s, "MG");
            if (trade::seek_index(s, "MG", l.indeks)) {
              l.stan = trade::num(s, "MG", "stan");
              l.stan_dp = trade::num(s, "MG", "stan_dp");
            }
          }
          out.push_back(std::move(l));
        }
        s.skip(1, kLines);
      }
    }
  }
  shell::lib::RecordGuard back(s, kLines);
  for (uint32_t rec : done) {
    // A line that cannot be reached or locked keeps its blank status, so the next gathering meets
    // it again and retries.
    if (!s.go(rec, kLines)) continue;
    trade::RecordLock lock(s, kLines);
    if (lock.held()) s.replace(kLines, {{"status", Value("R")}});
  }
  if (!done.empty()) s.flush();
  return out;
}

bool line_ready(const OpenLine& l) {
  // With 10 ordered and 4 delivered, 6 are needed. Reservation 2 plus available 5 gives 7, and a
  // stock of 6 limits that to 6, so the line is ready; with a stock of 5 it is not.
  return l.ilosc - l.realizacja <= std::min(l.rezerwacja + l.stan_dp, l.stan);
}

// Keeps the order of the input. For Missing the comparison with Ready is false, so the lines for
// which line_ready is false too are the ones that pass.
std::vector<OpenLine> filter_lines(const std::vector<OpenLine>& all, LineFilter f) {
  std::vector<OpenLine> out;
  for (const OpenLine& l : all)
    if (f == LineFilter::All || (f == LineFilter::Ready) == line_ready(l)) out.push_back(l);
  return out;
}

ZamKlWindow::ZamKlWindow(Context& cx, double k, QWidget* parent)
    : ui::Window(parent), cx_(cx), all_(gather_open_lines(cx, k)) {
  setObjectName("zam_kl");
  setWindowTitle(QString::fromUtf8("Zamówienia niezrealizowane"));
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  const std::pair<const char*, const char*> buttons[] = {
      {"bt_wszystkie", "Wszystkie niezrealizowane"},
      {"bt_gotowe", "Gotowe do realizacji"},
      {"bt_brak", "Nie do realizacji - brak na stanie"}};
  // The position i is the number pokaz takes, so this list, the names in pokaz and its choice of
  // filter must keep one order.
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = page_button(lay, buttons[i].first, buttons[i].second, 0, i);
    connect(b, &QPushButton::clicked, this, [this, i] { pokaz(i); });
  }
  list_ = new QTableWidget(0, 9, this);
  list_->setObjectName("lista");
  list_->setHorizontalHeaderLabels({"Data", "Kod prod", "Ilość", "Rezerwacja", "Realizacja", "Stan",
                                    "Stan dysp.", "Indeks", "Nazwa"});
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->verticalHeader()->hide();
  list_->setMinimumSize(720, 300);
  lay->addWidget(list_, 1, 0, 1, 3);
  // Must come after the buttons and the table are made, because pokaz colours the former and fills
  // the latter.
  pokaz(0);
  set_front_control(list_);
}

void ZamKlWindow::pokaz(int f) {
  // Numbers other than 1 and 2 show all lines.
  filter_ = f == 1 ? LineFilter::Ready : f == 2 ? LineFilter::Missing : LineFilter::All;
  const char* names[] = {"bt_wszystkie", "bt_gotowe", "bt_brak"};
  for (int i = 0; i < 3; ++i) {
    const QColor c = i == f ? QColor(0, 255, 0) : QColor(224, 223, 227);
    button(names[i])->setStyleSheet(QString("background-color: %1").arg(c.name()));
  }
  const std::vector<OpenLine> rows = filter_lines(all_, filter_);
  list_->setRowCount(static_cast<int>(rows.size()));
  int r = 0;
  for (const OpenLine& l : rows) {
    // Nine cells in the order of the column headings set in the constructor; a new column needs a
    // change in both places and in the two counts of 9.
    const std::string cells[] = {text::dtoc(l.data),
                                 text::rtrim(shell::lib::cnv_prod(cx_, l.kod_prod, l.flaga)),
                                 shown(l.ilosc),
                                 shown(l.rezerwacja),
                                 shown(l.realizacja),
                                 shown(l.stan),
                                 shown(l.stan_dp),
                                 trade::int_text(l.indeks),
                                 l.nazwa};
    for (int c = 0; c < 9; ++c) {
      auto* it = new QTableWidgetItem(QString::fromStdString(cells[c]));
      it->setBackground(QColor(240, 240, 240));
      // The table owns its items: setItem deletes the one it replaces, and a smaller row count
      // deletes the rest.
      list_->setItem(r, c, it);
    }
    ++r;
  }
  if (!rows.empty()) list_->setCurrentCell(0, 0);
}

void register_zam_kl(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "zam_kl", [](Context& cx, A a) -> QWidget* {
    return new ZamKlWindow(cx, Args(a).number(0));
  });
  r.add("zam_kl", [](Context& cx, A a) -> Value {
    if (!data::has_windows()) {
      // Called for the closing of delivered lines; the list itself is not used here.
      gather_open_lines(cx, Args(a).number(0));
      return Value(true);
    }
    ZamKlWindow w(cx, Args(a).number(0));
    if (cx.windows) cx.windows->adopt(&w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
