/*
 * Leads the user through pasting, decoding and accepting a list with a single button, whose
 * meaning follows the current stage. Decoding fills the cursor TMPK, and accepting judges that
 * cursor, not the text on screen. An empty paste or an empty result leads back to the first stage.
 * The opener learns of acceptance through grupa_ok, which is set just before the window closes.
 */
#include "crm/group/client_group_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "crm/group/client_group.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"

namespace qel::crm {

namespace {

constexpr const char* kPrompt = "wklej listę numerów VIN lub NIP-ów klientów";

QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  // CR LF pairs go first; the other way round each pair would turn into two line breaks. The
  // second replacement serves the decoded list, whose lines end in a lone CR.
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

}  // namespace

ClientGroupWindow::ClientGroupWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("crm_grupa");
  setWindowTitle(QString::fromUtf8("Deklaracja grupy klientów"));
  auto* lay = new QVBoxLayout(this);
  box_ = new QPlainTextEdit(this);
  box_->setObjectName("pole_lista");
  box_->setMinimumSize(560, 320);
  lay->addWidget(box_);
  button_ = new QPushButton(this);
  button_->setObjectName("bt_dalej");
  lay->addWidget(button_);
  connect(button_, &QPushButton::clicked, this, [this] { next(); });
  set_escape_closes(true);
  set_front_control(button_);
  box_->setPlainText(QString::fromUtf8(kPrompt));
  set_stage(1);
}

// Stages run from 1 to 3 and index the captions as n - 1, so another number would read outside the
// array.
void ClientGroupWindow::set_stage(int n) {
  stage_ = n;
  const char* caps[] = {"wklej listę ze schowka Windows", "dekoduj listę", "zaakceptuj zaznaczone"};
  button_->setText(QString::fromUtf8(caps[n - 1]));
}

void ClientGroupWindow::next() {
  if (stage_ == 1) {
    box_->setPlainText(q(clipboard_text(cx_)));
    set_stage(2);
  } else if (stage_ == 2) {
    // The text is taken from the box, not from the clipboard again, so corrections typed after
    // pasting count.
    const std::string text = box_->toPlainText().toStdString();
    box_->clear();
    // Nothing but blanks brings the prompt back and starts over without touching TMPK.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
      box_->setPlainText(QString::fromUtf8(kPrompt));
      set_stage(1);
      return;
    }
    box_->setPlainText(q(resolve_group(cx_, text)));
    // Stage 3 is reached even when no line resolved; the box is then empty and the next click
    // returns to stage 1.
    set_stage(3);
  } else {
    store::Session& s = *cx_.session;
    // Edits made to the decoded text have no effect here: the rows in TMPK decide.
    if (s.area_of(kGroupList) && s.reccount(kGroupList) > 0) {
      cx_.vars->set("grupa_ok", Value(true));
      close();
      return;
    }
    box_->setPlainText(QString::fromUtf8(kPrompt));
    set_stage(1);
  }
}

void register_client_group(Registry& r) {
  using A = std::vector<Value>&;
  // crm_grupa: modal, into the opener's TMPK (made here when the opener did not).
  ui::add_window_class(r, "crm_grupa", [](Context& cx, A) -> QWidget* {
    if (!cx.session) return nullptr;
    // This also sets grupa_ok to false. With a TMPK from the opener the variable is left as the
    // opener set it.
    if (!cx.session->area_of(kGroupList)) make_group_list(cx);
    return new ClientGroupWindow(cx);
  });
  ui::add_window_procedure(r, "crm_grupa");
}

}  // namespace qel::crm
