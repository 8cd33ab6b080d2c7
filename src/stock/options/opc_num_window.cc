/*
 * Edits the document counters and series of the current warehouse together with the printing and
 * price settings. NumberingOptions keeps the form as texts in `values`, keyed by control name;
 * open() fills them from the settings and from two NPR rows, that of the warehouse and row 0, and
 * keeps a copy in read_. The widgets write each edit back into `values`. save() compares them with
 * the copy, writes the changed counters under a record lock and then stores the settings group.
 */
#include "stock/options/opc_num_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/services/printer_choice.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "stock/window/desk.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// One line of the grid. Kind "pz" gives the controls pz, pzo, pzk and pzko for the fields num_pz,
// num_opz, num_pzk and num_opzk; without `correction` just the first two exist.
struct Row {
  const char* label;
  const char* kind;  // counter num_<kind>, series num_o<kind>
  bool correction;
  bool hidden;
};
// Both the field list and the window's grid are built from this table, so a row added here appears
// in both, and NPR needs the matching fields.
constexpr Row kRows[] = {
    {"PZ", "pz", true, false},   {"PW", "pw", true, false},   {"RW", "rw", true, false},
    {"KM", "km", true, false},   {"WZ", "wz", true, false},   {"DW", "dw", true, false},
    {"ZW", "zw", true, false},   {"ZC", "zc", false, false},  {"MM.", "mm", false, false},
    {"MM+", "mmp", false, true}, {"MM-", "mmm", false, true}, {"ZL", "zl", false, false}};

// The NUM_PAR fields of the warehouse row the window shows: control → field.
std::vector<std::pair<std::string, std::string>> warehouse_fields() {
  std::vector<std::pair<std::string, std::string>> f;
  for (const Row& r : kRows) {
    const std::string k = r.kind;
    f.push_back({k, "num_" + k});
    f.push_back({k + "o", "num_o" + k});
    if (r.correction) {
      f.push_back({k + "k", "num_" + k + "k"});
      f.push_back({k + "ko", "num_o" + k + "k"});
    }
  }
  // The FW series belongs to the warehouse row, while its counters are in row 0 (kCommonFields);
  // that is why FW is not among kRows.
  f.push_back({"fwo", "num_ofw"});
  return f;
}
const std::vector<std::pair<std::string, std::string>> kCommonFields = {{"fw", "num_fw"},
                                                                        {"fwk", "num_fwk"}};

// Tells series from counters by the prefix alone, so no kind may begin with "o": its counter would
// be taken for a series.
bool is_series(const std::string& field) {
  return field.compare(0, 5, "num_o") == 0;
}

// Reads the record NPR stands on, so counter_row has to be called for the right warehouse first.
std::string shown(store::Session& s, const std::string& field) {
  const Value v = trade::val(s, "NPR", field);
  if (v.is_number()) return trade::int_text(v.number());
  return text::alltrim(v.is_text() ? v.text() : std::string());
}

// The way back from shown(): a series is trimmed, put in capitals and cut to three, so " ab " is
// stored as "AB"; a counter becomes a whole number.
Value stored(const std::string& field, const std::string& t) {
  if (is_series(field)) return Value(text::upper(text::alltrim(t)).substr(0, 3));
  return Value(text::val(t), 0);
}

// The row of warehouse mg, appended under the table's lock when missing.
bool counter_row(store::Session& s, int mg) {
  // Besides making sure the row exists, this leaves NPR standing on it, which the reading and
  // writing of fields depend on.
  return trade::find_or_append(s, "NPR", 1, Value(text::str(mg, 2)), {{"magazyn", Value(mg)}}) !=
         trade::Keyed::Failed;
}

std::string var(Context& cx, const char* name, const char* def = "") {
  return trade::var_text(cx, name, def);
}

}  // namespace

NumberingOptions::NumberingOptions(Context& cx) : cx_(cx) {}

// Settings are filled in before the test for NPR, so when that table is not open the result is
// false but the settings part of the form is still usable.
bool NumberingOptions::open() {
  // Kept for save(), so the counters go back to the warehouse they were read from even if mag_akt
  // changes while the window is open.
  mg_ = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  caption_ = "Numeracja dokumentów - magazyn nr " + two(mg_);
  shell::settings::read_group(cx_, shell::settings::groups::kStd);
  values["ch_oso"] = var(cx_, "std_oskorm") == "T" ? "T" : "N";
  values["pole_il"] = trade::int_text(trade::var_num(cx_, "std_il_dok", 1));
  values["wl_1"] = var(cx_, "std_wal_1", "EUR");
  values["wl_2"] = var(cx_, "std_wal_2", "USD");
  values["pole_pth"] = text::alltrim(var(cx_, "std_lab_pth"));
  values["pole_drk"] = text::alltrim(var(cx_, "std_lab_drk", "DYMO LabelWriter 450"));
  const std::string typ = var(cx_, "std_lab_typ", "POZ");
  // SZT is choice 2, POZ choice 1 and any other text choice 3; save() turns 3 back into ASK.
  values["opc_lab"] = typ == "SZT" ? "2" : typ == "POZ" ? "1" : "3";
  values["opc_rodz"] = var(cx_, "std_lab_etk", "1");
  // The box says the opposite of the setting: std_cs_pz "N" means ticked, and the default "T"
  // means not ticked.
  values["ch_cs"] = var(cx_, "std_cs_pz", "T") == "N" ? "T" : "N";
  ch_cb_visible = values["ch_cs"] != "T";
  // A hidden box counts as not ticked, whatever the setting says.
  values["ch_cb"] = ch_cb_visible && var(cx_, "std_cb_pz") == "T" ? "T" : "N";
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "NPR")) return false;
  // The warehouse fields are read before the next counter_row moves NPR to row 0.
  if (counter_row(s, mg_))
    for (const auto& [control, field] : warehouse_fields()) values[control] = shown(s, field);
  if (counter_row(s, 0))
    for (const auto& [control, field] : kCommonFields) values[control] = shown(s, field);
  // The state save() compares with to find what the user changed.
  read_ = values;
  return true;
}

// Expects the new ch_cs already in `values`. The dependent choice is dropped on either change, so
// showing the box again does not bring back an old tick.
void NumberingOptions::ch_cs_changed() {
  values["ch_cb"] = "N";
  ch_cb_visible = values["ch_cs"] != "T";
}

bool NumberingOptions::save() {
  store::Session& s = *cx_.session;
  bool ok = true;
  // Writes just the fields that differ from read_. If the form opened with pz at 120 and another
  // workstation has since reached 125, changing wz alone leaves 125 in place. Fields NPR does not
  // have are passed over.
  auto write_row = [&](int mg, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::pair<std::string, Value>> changed;
    for (const auto& [control, field] : fields)
      if (values[control] != read_[control] && s.field("NPR", field))
        changed.push_back({field, stored(field, values[control])});
    // With nothing changed the row is neither looked up nor locked. Otherwise counter_row must
    // come before the lock, since it puts NPR on the record to be locked.
    if (changed.empty() || !counter_row(s, mg)) return;
    // Read again under the lock: what was not changed here stays as it is now.
    trade::RecordLock lock(s, "NPR");
    // A row that cannot be locked is left as it is and makes save() return false; the other row
    // and the settings are still written.
    if (!lock.held()) {
      ok = false;
      return;
    }
    s.refresh_record("NPR");
    s.replace("NPR", changed);
  };
  if (trade::is_open(s, "NPR")) {
    write_row(mg_, warehouse_fields());
    write_row(0, kCommonFields);
  }
  // Loaded anew before the changes are set, so that settings of the group which this form does not
  // show go back with their current values.
  shell::settings::read_group(cx_, shell::settings::groups::kStd);
  auto set = [&](const char* n, const std::string& v) { trade::set_var(cx_, n, Value(v)); };
  set("std_oskorm", values["ch_oso"] == "T" ? "T" : "N");
  // Stored as a number, unlike the settings that go through `set`.
  trade::set_var(cx_, "std_il_dok", Value(text::val(values["pole_il"]), 0));
  set("std_cs_pz", values["ch_cs"] == "T" ? "N" : "T");
  set("std_cb_pz", values["ch_cb"] == "T" ? "T" : "N");
  // A currency needs at least three characters and no blank, or the default returns: "gbp" is
  // stored as "GBP", "eu" as "EUR" in the first box and "USD" in the second.
  const std::string w1 = text::upper(values["wl_1"]), w2 = text::upper(values["wl_2"]);
  set("std_wal_1", w1.size() < 3 || w1.find(' ') != std::string::npos ? "EUR" : w1);
  set("std_wal_2", w2.size() < 3 || w2.find(' ') != std::string::npos ? "USD" : w2);
  set("std_lab_pth", text::alltrim(values["pole_pth"]));
  set("std_lab_drk", text::alltrim(values["pole_drk"]));
  const std::string lab = values["opc_lab"];
  set("std_lab_typ", lab == "2" ? "SZT" : lab == "1" ? "POZ" : "ASK");
  set("std_lab_etk", values["opc_rodz"].empty() ? "1" : values["opc_rodz"].substr(0, 1));
  shell::settings::write_group(cx_, shell::settings::groups::kStd);
  s.flush();
  read_ = values;
  return ok;
}

// One capital A or D anywhere in has_status is enough. Without dialogs the refusal is silent, but
// the result is false all the same.
bool may_set_numbering(Context& cx) {
  const std::string st = trade::var_text(cx, "has_status");
  if (st.find('A') != std::string::npos || st.find('D') != std::string::npos) return true;
  if (cx.dialogs)
    cx.dialogs->tell("Wymagany poziom uprawnień 'A' lub 'D'...", "Brak dostępu...", 4);
  return false;
}

namespace {

using ui::q;

// Each input's object name is also its key in the model's `values`, so the window itself holds no
// data of its own beyond the widgets.
class OpcNumWindow : public ui::Window {
 public:
  explicit OpcNumWindow(Context& cx) : ui::Window(nullptr, {}), cx_(cx), model_(cx) {
    setObjectName("opc_num");
    set_escape_closes(true);
    // Comes before any widget is made: the caption and the first contents of the boxes are taken
    // from the model.
    model_.open();
    setWindowTitle(q(model_.caption()));
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Dokument", this), 0, 1, 1, 2);
    grid->addWidget(new QLabel("Korekta", this), 0, 3, 1, 2);
    int row = 1;
    auto edit = [&](const std::string& name, int r, int c, bool series) {
      auto* e = new QLineEdit(q(model_.values[name]), this);
      e->setObjectName(q(name));
      e->setMaxLength(series ? 3 : 7);
      grid->addWidget(e, r, c);
      // textEdited comes from typing and not from setText, so turning the text to capitals does
      // not call this handler again. The value is read from the box rather than from `t`, which
      // still has the letters as typed. The name is captured by value because the handler outlives
      // this loop.
      connect(e, &QLineEdit::textEdited, this, [this, e, name, series](const QString& t) {
        if (series && t != t.toUpper()) e->setText(t.toUpper());
        model_.values[name] = e->text().toStdString();
      });
      return e;
    };
    for (const Row& r : kRows) {
      auto* label = new QLabel(r.label, this);
      grid->addWidget(label, row, 0);
      const std::string k = r.kind;
      QWidget* w1 = edit(k, row, 1, false);
      QWidget* w2 = edit(k + "o", row, 2, true);
      if (r.correction) {
        edit(k + "k", row, 3, false)->setFocusPolicy(Qt::ClickFocus);  // Tab passes them by
        edit(k + "ko", row, 4, true)->setFocusPolicy(Qt::ClickFocus);
      }
      // Hides the label and the first two boxes. A hidden kind must therefore have no correction
      // boxes, which would stay visible; this holds for MM+ and MM-.
      for (QWidget* w : {static_cast<QWidget*>(label), w1, w2}) w->setVisible(!r.hidden);
      ++row;
    }
    grid->addWidget(new QLabel("FW", this), row, 0);
    edit("fw", row, 1, false);
    edit("fwo", row, 2, true);
    // Shown for information: it cannot be typed into, so save() finds it unchanged and does not
    // write it.
    edit("fwk", row, 3, false)->setReadOnly(true);
    lay->addLayout(grid);
    auto* form = new QFormLayout;
    // The tick is set before the handler is connected, so building the window changes nothing in
    // the model. The handler keeps the bare pointer `name`, so callers must pass a string literal;
    // the same goes for `line` and `combo`.
    auto box = [&](const char* name, const char* caption) {
      auto* b = new QCheckBox(QString::fromUtf8(caption), this);
      b->setObjectName(name);
      b->setChecked(model_.values[name] == "T");
      connect(b, &QCheckBox::toggled, this,
              [this, name](bool on) { model_.values[name] = on ? "T" : "N"; });
      form->addRow(b);
      return b;
    };
    box("ch_oso", "odrębna numeracja korekt (dotyczy wszystkich magazynów)");
    auto* cs = box("ch_cs", "pomiń cen.detal na dok.magazynowych (PZ)");
    cb_ = box("ch_cb", "ceny detaliczne wraz z VAT");
    cb_->setVisible(model_.ch_cb_visible);
    // Qt calls handlers in the order they were connected: the one from `box` has already put the
    // new ch_cs into the model when this one asks for the visibility.
    connect(cs, &QCheckBox::toggled, this, [this] {
      model_.ch_cs_changed();
      cb_->setChecked(false);
      cb_->setVisible(model_.ch_cb_visible);
    });
    auto line = [&](const char* name, const char* caption, int len) {
      auto* e = new QLineEdit(q(model_.values[name]), this);
      e->setObjectName(name);
      e->setMaxLength(len);
      connect(e, &QLineEdit::textEdited, this,
              [this, name](const QString& t) { model_.values[name] = t.toStdString(); });
      form->addRow(QString::fromUtf8(caption), e);
      return e;
    };
    line("pole_il", "Ilość kopii", 2);
    line("wl_1", "Waluty najczęściej stosowane w zakupie", 3);
    line("wl_2", "", 3);
    line("pole_pth", "położenie KJ_LAB_PRINT.EXE", 200);
    auto* drk = line("pole_drk", "nazwa drukarki do etykiet", 200);
    auto* pick = new QPushButton("?", this);
    pick->setObjectName("bt_drk");
    form->addRow(pick);
    // A cancelled choice leaves the setting alone. A chosen name is written to both the model and
    // the box, because setText does not trigger the box's textEdited handler.
    connect(pick, &QPushButton::clicked, this, [this, drk] {
      if (!cx_.dialogs) return;
      // The setting names a label printer's queue: the preview or a PDF
      // file is no queue the label program could print to.
      ui::PrinterRequest r = shell::services::printer_request(cx_);
      r.offer_file = false;
      if (!model_.values["pole_drk"].empty()) r.current = model_.values["pole_drk"];
      if (const auto chosen = cx_.dialogs->choose_printer(r)) {
        model_.values["pole_drk"] = *chosen;
        drk->setText(q(*chosen));
      }
    });
    auto combo = [&](const char* name, const char* caption,
                     std::initializer_list<const char*> items) {
      auto* c = new QComboBox(this);
      c->setObjectName(name);
      for (const char* i : items) c->addItem(QString::fromUtf8(i));
      // Values count from 1 and list positions from 0: "2" selects position 1, and picking
      // position 2 stores "3". An empty or non-numeric value gives atoi 0 and so the first entry.
      c->setCurrentIndex(std::max(0, std::atoi(model_.values[name].c_str()) - 1));
      connect(c, &QComboBox::currentIndexChanged, this,
              [this, name](int i) { model_.values[name] = std::to_string(i + 1); });
      form->addRow(QString::fromUtf8(caption), c);
    };
    combo("opc_lab", "Wydruk nalepek z kodem paskowym towaru",
          {"do pozycji dokumentu PZ", "do każdej sztuki towaru", "wyłącznie na życzenie"});
    combo("opc_rodz", "rodzaj etykiet",
          {"typ 1 - 89x41", "typ 2 - 32x58", "tyo 3 - 89x41 z EAN13"});
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton("Zapisz", this);
    save->setObjectName("bt_zapisz");
    auto* cancel = new QPushButton("Rezygnacja", this);
    cancel->setObjectName("bt_end");
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    // Edited values reach NPR and the settings at this point; closing the window in another way
    // drops them with the model.
    connect(save, &QPushButton::clicked, this, [this] {
      model_.save();
      close();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    if (auto* first = findChild<QLineEdit*>("pz")) first->setFocus();
  }

  NumberingOptions& model() { return model_; }

 private:
  Context& cx_;
  NumberingOptions model_;
  QCheckBox* cb_ = nullptr;
};

}  // namespace

void register_opc_num(Registry& r) {
  ui::add_window_class(
      r, "opc_num",
      [](Context& cx, std::vector<Value>&) -> QWidget* {
        // The right is checked in the class entry itself, so it also holds when the window is
        // created without the procedure below. Without it no window is made.
        if (!may_set_numbering(cx)) return nullptr;
        return new OpcNumWindow(cx);
      },
      false);
  r.add("opc_num", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("opc_num"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
