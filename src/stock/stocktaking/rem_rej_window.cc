// The window "Rejestracja remanentu" over the model of rem_rej.h: modal,
// without a close box, closing itself two minutes after it opens (or after
// the last declined confirmation) when nothing was registered.
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "stock/stocktaking/rem_rej.h"
#include "trade/trade_env.h"
#include "ui_rem_rej.h"

namespace qel::stock {

namespace {

// Shows the differences held in the work table DOK_R and lets the user register them as stock
// documents. The constructor opens the model, fills the grid and totals and starts the closing
// timer; a failed opening is only reported once the window is activated. The register button and
// the method "bt_rej" share one path, which hands the typed date and number to the model and
// closes the window on success. The model must be open before its differences are computed, and
// the grid reads DOK_R through the session, not through the model.
constexpr int kCloseAfterMs = 120000;

using ui::q;

// The picture "99,999,999.99".
QString money(double v) {
  // The English locale is fixed so that grouping does not follow the station's settings: 1234567.5
  // gives 1,234,567.50.
  return QLocale(QLocale::English).toString(v, 'f', 2);
}

QString dotted(Date d) {
  const std::string t = d.dtos();
  return d.empty() ? QString() : q(t.substr(0, 4) + "." + t.substr(4, 2) + "." + t.substr(6, 2));
}

// Takes year, month, day in that order, parted by dot, dash or slash: "2024-03-05" is read, while
// "05.03.2024" asks for day 2024 and gives the empty date, as does text without exactly three
// parts.
Date parse_date(const QString& t) {
  const QStringList p = t.trimmed().split(QRegularExpression("[.\\-/]"));
  if (p.size() != 3) return Date();
  return Date::from_ymd(p[0].toInt(), p[1].toInt(), p[2].toInt()).value_or(Date());
}

class RemRejWindow : public ui::Window {
 public:
  explicit RemRejWindow(Context& cx)
      : ui::Window(nullptr, ui::WindowStyle{false, false, false, false}),
        cx_(cx),
        model_(cx),
        ui_(std::make_unique<Ui::RemRej>()),
        timer_(cx.clock(), kCloseAfterMs, this) {
    ui_->setupUi(this);
    date_boxes({"pole_data"});
    setObjectName("rem_rej");
    set_escape_closes(true);
    ui_->Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->pole_data->setText(dotted(model_.pole_data));
    ui_->pole_ktr->setText(q(trade::int_text(model_.pole_ktr)));
    // Stays disabled until get_pwr() finds a surplus or a shortage, so a failed opening leaves
    // nothing to register.
    ui_->bt_rej->setEnabled(false);
    connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
    connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { registruj(); });
    timer_.set_handler([this] { close(); });
    add_method("get_pwr", [this](std::vector<Value>&) {
      get_pwr();
      return Value(true);
    });
    add_method("pole_ref", [this](std::vector<Value>& a) {
      pole_ref(a.empty() ? 1 : static_cast<int>(a[0].number()));
      return Value(true);
    });
    add_method("bt_rej", [this](std::vector<Value>&) {
      registruj();
      return Value(true);
    });
    // A failure is kept in failed_ for activated(); here only the title and the column headings
    // are set and no differences are computed.
    failed_ = !model_.open();
    pole_ref(failed_ ? 0 : 1);
    if (!failed_) get_pwr();
    timer_.start();
  }

  StocktakingRegistration& model() { return model_; }
  bool registered() const { return registered_; }

 protected:
  // Activation can come repeatedly; first_done_ lets the failure message and the closing happen
  // once.
  void activated() override {
    if (first_done_) return;
    first_done_ = true;
    if (failed_) {
      if (cx_.dialogs)
        cx_.dialogs->tell("Nie udało się zainicjować procesu rejestracji...",
                          "Nic z tego, spróbuj za chwilę...", 4);
      close();
    }
  }

 private:
  void get_pwr() {
    model_.get_pwr();
    ui_->pole_pw->setText(money(model_.pole_pw));
    ui_->pole_rw->setText(money(model_.pole_rw));
    ui_->bt_rej->setEnabled(model_.can_register());
    pole_ref(1);
  }

  // With with_list other than 1, or without DOK_R, the grid keeps its headings and no rows.
  void pole_ref(int with_list) {
    setWindowTitle(q(model_.caption()));
    auto* g = ui_->Grid1;
    g->setColumnCount(6);
    g->setHorizontalHeaderLabels(
        {"Indeks", "Nazwa", "Oznaczenie", "J.miary", "Ilosc", QString::fromUtf8("Wartość")});
    g->setRowCount(0);
    store::Session& s = *cx_.session;
    if (with_list != 1 || s.area_of("DOK_R") == 0) return;
    store::WorkArea* wa = s.area("DOK_R");
    int r = 0;
    s.scan(*wa, [&] {
      const double il = trade::num(s, "DOK_R", "ilosc");
      const double cz = trade::num(s, "DOK_R", "cenaz");
      g->setRowCount(r + 1);
      const QStringList cells = {q(trade::int_text(trade::num(s, "DOK_R", "indeks"))),
                                 q(trade::txt(s, "DOK_R", "nazwa")).trimmed(),
                                 q(trade::txt(s, "DOK_R", "kod_prod")).trimmed(),
                                 q(trade::txt(s, "DOK_R", "jedn_miary")).trimmed(),
                                 q(text::str(il, 12, 3)).trimmed(),
                                 q(text::str(trade::r2(il * cz), 14, 2)).trimmed()};
      // The sign of the quantity picks the colour: -2.5 at price 4 shows the value -10.00 on red,
      // a shortage; other rows are yellow.
      const QColor colour = il < 0 ? QColor(255, 127, 127) : QColor(255, 255, 0);
      for (int c = 0; c < cells.size(); ++c) {
        auto* it = new QTableWidgetItem(cells[c]);
        it->setBackground(colour);
        // The grid takes ownership of the item, and setRowCount(0) deletes it at the next refill.
        g->setItem(r, c, it);
      }
      ++r;
      return true;
    });
    s.go_top("DOK_R");
  }

  void registruj() {
    // Stopped first, so that the window cannot time out while the model asks and posts; a false
    // result starts it again.
    timer_.stop();
    const Date d = parse_date(ui_->pole_data->text());
    // An unreadable date leaves the model's earlier one in force.
    if (!d.empty()) model_.pole_data = d;
    QString k = ui_->pole_ktr->text().trimmed();
    model_.pole_ktr = k.toDouble();
    if (!model_.bt_rej()) {
      timer_.start();
      return;
    }
    registered_ = true;
    close();
  }

  Context& cx_;
  StocktakingRegistration model_;
  std::unique_ptr<Ui::RemRej> ui_;
  ui::ClockTimer timer_;
  bool failed_ = false, first_done_ = false, registered_ = false;
};

}  // namespace

void register_rem_rej(Registry& r) {
  ui::add_window_class(r, "rem_rej", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new RemRejWindow(cx);
  });
  // The plain name forwards to the window class entry with the same arguments, so "rem_rej" can be
  // run like any procedure, as StockCount::bt_rej() does; false when the class is not registered.
  r.add("rem_rej", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("rem_rej"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
