// The kit's demo: one window with every control, on a context with a
// dialog service and a clock; its grid shows the alias TOWARY, which the
// test has open. Only the tests build it.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/history_combo.h"
#include "platform/ui/option_group.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/text_box.h"
#include "platform/ui/value_text.h"
#include "platform/ui/window.h"

namespace qel::ui::testing {

class DemoWindow : public Window {
 public:
  explicit DemoWindow(Context& cx)
      : Window(nullptr, {.close_box = false, .always_on_top = true}),
        cx_(cx),
        source_(cx, "TOWARY"),
        timer_(cx.clock(), 1000, this) {
    setObjectName("demo_obj");
    setWindowTitle(QString::fromUtf8("Przegląd kontrolek"));
    build();
    set_escape([this] { escape(); });
    set_front_control(search_->edit());
    timer_.set_handler([this] { clock_->setText(value_text(Value(cx_.clock().now()))); });
    timer_.start();
  }

  // "Zapisz": asks, then tells for 4 seconds.
  void save() {
    if (!cx_.dialogs->ask_yes_no("Czy zapisać zmiany?", "Pytanie...")) return;
    saved_ = code_->value();
    cx_.dialogs->tell("Zapisano: " + saved_, "Gotowe...", 4);
  }
  const std::string& saved() const { return saved_; }
  AliasGridSource& source() { return source_; }

 private:
  void build() {
    auto* l = new QVBoxLayout(this);
    code_ = new TextBox(this);
    code_->setObjectName("pole_kod");
    code_->set_upper(true);
    code_->set_width_chars(10);
    code_->set_valid([](TextBox& b) { return !b.text().trimmed().isEmpty(); });
    l->addWidget(code_);
    auto* password = new TextBox(this);
    password->setObjectName("pole_haslo");
    password->set_masked(true);
    l->addWidget(password);
    auto* prices = new OptionGroup(this, Qt::Horizontal);
    prices->setObjectName("opt_ceny");
    prices->add_option("Option1", "netto");
    prices->add_option("Option2", "brutto");
    prices->add_option("Option3", "bez cen");
    prices->set_value(1);
    l->addWidget(prices);
    search_ = new HistoryCombo(this);
    search_->setObjectName("cb_szukaj");
    search_->edit()->set_upper(true);
    l->addWidget(search_);
    auto* frame = new PageFrame(this);
    frame->setObjectName("PageFrame1");
    build_grid_page(frame->add_page("Page1", "Towary"));
    auto* notes = frame->add_page("Page2", "Uwagi");
    (new QVBoxLayout(notes))->addWidget(new QLabel("Brak uwag", notes));
    l->addWidget(frame);
    clock_ = new QLabel(this);
    clock_->setObjectName("lab_czas");
    l->addWidget(clock_);
    auto* ok = new QPushButton("Zapisz", this);
    ok->setObjectName("bt_ok");
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    l->addWidget(ok);
    auto* end = new QPushButton("Koniec", this);
    end->setObjectName("bt_koniec");
    end->setAutoDefault(false);
    connect(end, &QPushButton::clicked, this, &QDialog::close);
    l->addWidget(end);
  }

  void build_grid_page(QWidget* page) {
    auto* grid = new GridView(source_, page);
    grid->setObjectName("Grid1");
    std::vector<GridColumn> columns = {
        source_.column("indeks", "Indeks", 70), source_.column("nazwa", "Nazwa", 200),
        source_.computed("IIF(LEFT(uzup, 1) = 'U', 'usługa', 'towar')", "Rodzaj", 60)};
    for (size_t i = 0; i < columns.size(); ++i) columns[i].name = "Column" + std::to_string(i + 1);
    grid->set_columns(std::move(columns));
    grid->set_row_style(first_match({source_.rule("LEFT(uzup, 1) = 'U'", Qt::cyan)}, {},
                                    source_.condition("status_5 = '1'")));
    auto* font = new QCheckBox("czcionka", page);
    font->setObjectName("ch_font");
    connect(font, &QCheckBox::toggled, grid, [grid](bool on) { grid->set_font_size(on ? 12 : 9); });
    auto* l = new QVBoxLayout(page);
    l->addWidget(grid);
    l->addWidget(font);
  }

  // Esc empties the search first, and closes the window when it is empty.
  void escape() {
    if (!search_->value().empty())
      search_->set_value({});
    else
      close();
  }

  Context& cx_;
  AliasGridSource source_;
  ClockTimer timer_;
  TextBox* code_ = nullptr;
  HistoryCombo* search_ = nullptr;
  QLabel* clock_ = nullptr;
  std::string saved_;
};

}  // namespace qel::ui::testing
