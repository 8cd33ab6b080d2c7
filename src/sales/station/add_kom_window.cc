/*
 * Shows the comment of the current FAK line in three edit fields and writes it back on request.
 * The constructor reads koment once and cuts it into slices; zapisz hands the three texts to
 * save_comment, and nothing is stored before that.
 */
#include "sales/station/add_kom_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "sales/station/lines.h"
#include "trade/trade_env.h"

namespace qel::sales {

AddKom::AddKom(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("add_kom");
  store::Session& s = *cx.session;
  setWindowTitle(QString::fromStdString(
      "Komentarz do: [" + trade::int_text(trade::num(s, "FAK", "indeks")) + "]  -  " +
      text::alltrim(trade::txt(s, "FAK", "nazwa")) + "  " +
      text::alltrim(trade::txt(s, "FAK", "kod_prod")) +
      "   ilość: " + text::alltrim(text::str(trade::num(s, "FAK", "ilosc"), 14, 3))));
  auto* lay = new QVBoxLayout(this);
  const std::string stored = trade::txt(s, "FAK", "koment");
  for (int i = 0; i < 3; ++i) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("pole_%1").arg(i + 1));
    // A field holds no more than its slice, so no text typed here can run over 80 characters.
    e->setMaxLength(80);
    e->setMinimumWidth(560);
    // Slices start at 0, 80 and 160. Trailing blanks go, as they would count towards the 80 and
    // leave no room for typing.
    e->setText(QString::fromStdString(text::rtrim(text::substr(stored, i * 80, 80))));
    lay->addWidget(e);
    lines_[static_cast<size_t>(i)] = e;
  }
  auto* save = new QPushButton("Zapisz", this);
  save->setObjectName("bt_zapisz");
  lay->addWidget(save);
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  set_escape_closes(true);
}

void AddKom::zapisz() {
  save_comment(cx_, lines_[0]->text().toStdString(), lines_[1]->text().toStdString(),
               lines_[2]->text().toStdString());
  accept();
}

}  // namespace qel::sales
