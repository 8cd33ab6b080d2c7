/*
 * Lays out the price-list settings as a grid with a column per list and a row per setting, and
 * moves values between its boxes and a ListOptions object. The constructor loads the options and
 * fills the boxes, the handlers keep the ticks and the prefix boxes in step with the user's
 * changes, and gotowe copies the boxes back, saves and closes.
 */
#include "prices/list_options_window.h"

#include <QGridLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "prices/form_kit.h"
#include "prices/price_type.h"
#include "prices/tariffs.h"
#include "prices/vat_rates.h"

namespace qel::prices {

using kit::q;

ListOptionsWindow::ListOptionsWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}), cx_(cx), options_(cx) {
  setObjectName("cen_zew_opc");
  setWindowTitle(q("Parametry cenników zewnętrznych"));
  set_escape_closes(true);
  // The blocks must be loaded before the loop below copies them into the boxes.
  options_.open();
  auto* g = new QGridLayout(this);
  const std::pair<const char*, const char*> rows[] = {
      {"naz", "Nazwa cennika"},
      {"trg", "Położenie foldera z cennikiem"},
      {"src", "Położenie źródłowego pliku tekstowego"},
      {"plk", "Nazwa pliku źródłowego"},
      {"frm", "Typ cennika"},
      {"wal", "Waluta"},
      {"dst", "Dostawca"}};
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    // Column 0 holds the captions, so lists 1 to 4 take columns 1 to 4.
    const int col = 1 + (n - 1) * 1;
    kit::label(g, "lbl_nr" + k, k, 0, col);
    ListBlock& b = options_.block(n);
    int row = 1;
    for (auto [key, caption] : rows) {
      if (n == 1) kit::label(g, std::string("lbl_") + key, caption, row, 0);
      ui::TextBox* t = kit::box(g, std::string("cen_") + key + k, row, col);
      // The key is the setting's name with the list number after it, as "cen_naz2"; the other
      // methods build the same names to find a box.
      boxes_[std::string("cen_") + key + k] = t;
      ++row;
    }
    boxes_["cen_naz" + k]->set_value(b.naz);
    boxes_["cen_trg" + k]->set_value(b.trg);
    boxes_["cen_src" + k]->set_value(b.src);
    boxes_["cen_plk" + k]->set_value(b.plk);
    boxes_["cen_frm" + k]->set_value(b.frm);
    boxes_["cen_frm" + k]->set_upper(true);
    boxes_["cen_frm" + k]->set_width_chars(1);
    boxes_["cen_wal" + k]->set_value(b.wal);
    boxes_["cen_wal" + k]->set_upper(true);
    boxes_["cen_wal" + k]->set_width_chars(3);
    kit::set_number(boxes_["cen_dst" + k], b.dst, 0);
    if (n == 1) kit::label(g, "lbl_pr", "Przedrostki", row, 0);
    // After the heading and seven settings row is 8, so the prefixes take rows 8 to 12 and the
    // main tick row 13, just above the line of types.
    for (int p = 0; p < 5; ++p) {
      const std::string name = "cen_pr" + std::to_string(p + 1) + k;
      boxes_[name] = kit::box(g, name, row + p, col);
      boxes_[name]->set_value(b.pr[p]);
      boxes_[name]->setReadOnly(!options_.prefixes_editable(n));
    }
    main_[n - 1] = kit::check(g, "chk_main" + k, "ustaw jako główny", row + 5, col);
    main_[n - 1]->setChecked(b.main);
    // Connected after the tick is set: the handler goes through all four boxes, and the later ones
    // do not exist yet while the form is being built.
    connect(main_[n - 1], &QCheckBox::toggled, this, [this, n](bool on) {
      options_.tick_main(n, on);
      for (int i = 1; i <= 4; ++i) {
        // Without the blocker each setChecked that changes a box would emit toggled and enter this
        // handler again.
        const QSignalBlocker hold(main_[i - 1]);
        main_[i - 1]->setChecked(options_.block(i).main);
      }
    });
    connect(boxes_["cen_frm" + k], &QLineEdit::textEdited, this, [this, n] { format_typed(n); });
  }
  kit::label(g, "lbl_typy", "Typy cenników: N, P, C, D, S(G), Z / M, V, U, F, E, I, T", 14, 0, 5);
  QPushButton* ok = kit::button(g, "bt_gotowe", "Gotowe", 15, 3);
  QPushButton* no = kit::button(g, "bt_rezygnacja", "Rezygnacja", 15, 4);
  connect(ok, &QPushButton::clicked, this, [this] { gotowe(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(boxes_["cen_naz1"]);
}

ui::TextBox* ListOptionsWindow::box(const std::string& name) const {
  auto it = boxes_.find(name);
  // An unknown name gives null.
  return it == boxes_.end() ? nullptr : it->second;
}

void ListOptionsWindow::format_typed(int n) {
  // The block takes the typed letter first, because prefixes_editable judges by the block and not
  // by the box.
  options_.block(n).frm = kit::text_of(boxes_["cen_frm" + std::to_string(n)]);
  for (int p = 1; p <= 5; ++p)
    boxes_["cen_pr" + std::to_string(p) + std::to_string(n)]->setReadOnly(
        !options_.prefixes_editable(n));
}

void ListOptionsWindow::gotowe() {
  // Apart from the format, typed text reaches the blocks only here, so leaving by "Rezygnacja"
  // saves nothing. The main ticks are not copied, as their handler has already stored them.
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    ListBlock& b = options_.block(n);
    b.naz = kit::text_of(boxes_["cen_naz" + k]);
    b.trg = kit::text_of(boxes_["cen_trg" + k]);
    b.src = kit::text_of(boxes_["cen_src" + k]);
    b.plk = kit::text_of(boxes_["cen_plk" + k]);
    b.frm = kit::text_of(boxes_["cen_frm" + k]);
    b.wal = kit::text_of(boxes_["cen_wal" + k]);
    b.dst = kit::number_of(boxes_["cen_dst" + k]);
    for (int p = 0; p < 5; ++p)
      b.pr[p] = kit::text_of(boxes_["cen_pr" + std::to_string(p + 1) + k]);
  }
  options_.save();
  accept();
}

}  // namespace qel::prices
