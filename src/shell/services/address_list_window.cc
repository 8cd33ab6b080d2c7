#include "shell/services/address_list_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"

namespace qel::shell::services {
namespace {

constexpr const char* kList = "A_LST";

struct Source {
  const char* kind;
  const char* alias;
  const char* first;   // surname or name line 1
  const char* second;  // first name or name line 2
};
constexpr Source kSources[] = {{"O", "ODB", "nazwa_1", "nazwa_2"},
                               {"D", "DST", "nazwa_1", "nazwa_2"},
                               {"P", "PRAC", "nazwisko", "imie"},
                               {"K", "KNTK", "nazwisko", "imie"}};

store::Structure list_structure() {
  store::Structure st;
  for (const char* line : {"E_MAIL,C,64", "NAZWISKO,C,50", "IMIE,C,50", "KOD,N,6", "TYP,C,1"}) {
    store::FieldDef f;
    store::parse_field_line(line, f);
    st.push_back(f);
  }
  return st;
}

}  // namespace

AddressEntry address_entry(Context& cx, std::string_view kind, uint32_t recno) {
  AddressEntry e;
  if (!cx.session) return e;
  store::Session& s = *cx.session;
  for (const Source& src : kSources) {
    if (kind != src.kind) continue;
    if (!s.select(std::string_view(src.alias)) || !s.go(recno, src.alias)) return e;
    e.e_mail = lib::field_text(s, src.alias, "e_mail");
    e.nazwisko = lib::field_text(s, src.alias, src.first);
    e.imie = lib::field_text(s, src.alias, src.second);
    e.typ = src.kind;
    e.kod = lib::field_number(s, src.alias, "kod");
  }
  return e;
}

bool add_to_address_list(Context& cx, const AddressEntry& e) {
  if (!cx.session) return false;
  store::Session& s = *cx.session;
  if (s.area_of(kList) == 0) {
    s.select(0);
    if (!s.create_cursor(kList, list_structure())) return false;
  }
  s.select(std::string_view(kList));
  if (!s.append_blank(kList)) return false;
  const bool ok = s.replace(kList, {{"e_mail", Value(text::left(e.e_mail, 64))},
                                    {"nazwisko", Value(text::left(e.nazwisko, 50))},
                                    {"imie", Value(text::left(e.imie, 50))},
                                    {"kod", Value(e.kod, 0)},
                                    {"typ", Value(text::left(e.typ, 1))}});
  s.unlock(kList);
  return ok;
}

AddressDialog::AddressDialog(Context& cx, std::string_view kind, uint32_t recno, QWidget* parent)
    : ui::Window(parent), cx_(cx), entry_(address_entry(cx, kind, recno)) {
  setObjectName("dod_list");
  setWindowTitle("Dodaj do listy adresowej");
  set_escape_closes(true);
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto box = [&](const char* name, const std::string& value) {
    auto* b = new QLineEdit(QString::fromStdString(value), this);
    b->setObjectName(name);
    b->setReadOnly(true);
    return b;
  };
  form->addRow("Kod", box("pole_kod", text::alltrim(text::str(entry_.kod, 6))));
  form->addRow("Adres e-mail", box("pole_adres", entry_.e_mail));
  form->addRow("Nazwisko / Nazwa-1", box("pole_nazwisko", entry_.nazwisko));
  form->addRow("Imię / Nazwa-2", box("pole_imie", entry_.imie));
  form->addRow("", box("pole_typ", entry_.typ));
  lay->addLayout(form);
  auto* row = new QHBoxLayout;
  auto* add_button = new QPushButton("Dodaj do listy", this);
  add_button->setObjectName("bt_dodaj");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  row->addWidget(add_button);
  row->addWidget(cancel);
  lay->addLayout(row);
  QObject::connect(add_button, &QPushButton::clicked, this, [this] { add(); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

QLineEdit& AddressDialog::field(const char* name) {
  return *findChild<QLineEdit*>(name);
}

bool AddressDialog::add() {
  const bool ok = add_to_address_list(cx_, entry_);
  close();
  return ok;
}

void dod_list(Context& cx, std::string_view kind, uint32_t recno) {
  auto* w = new AddressDialog(cx, kind, recno);
  w->exec_modal();
}

}  // namespace qel::shell::services
