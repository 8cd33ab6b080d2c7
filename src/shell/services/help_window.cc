#include "shell/services/help_window.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/ui/window_registry.h"
#include "shell/services/help_topics.h"

namespace qel::shell::services {

HelpWindow::HelpWindow(Context& cx, std::string_view key, QWidget* parent)
    : ui::Window(parent, ui::WindowStyle{true, false, false, false}), key_(key) {
  setObjectName("xot_help");
  setWindowTitle("Informacje pomocnicze");
  set_escape_closes(true);
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  lab_opis_ = new QLabel(this);
  lab_opis_->setObjectName("lab_opis");
  QFont bold = lab_opis_->font();
  bold.setBold(true);
  lab_opis_->setFont(bold);
  pole_info_ = new QPlainTextEdit(this);
  pole_info_->setObjectName("pole_info");
  pole_info_->setReadOnly(true);
  auto* end = new QPushButton("Koniec", this);
  end->setObjectName("bt_koniec");
  QObject::connect(end, &QPushButton::clicked, this, [this] { close(); });
  lay->addWidget(lab_opis_);
  lay->addWidget(pole_info_, 1);
  lay->addWidget(end);
  set_front_control(end);
  resize(640, 480);

  lab_opis_->clear();
  const HelpTopic* t = find_help_topic(key);
  const auto text = t ? help_text(cx, key) : std::nullopt;
  if (t) lab_opis_->setText(QString::fromUtf8(t->title.data(), static_cast<int>(t->title.size())));
  pole_info_->setPlainText(QString::fromStdString(text.value_or(std::string(kNoHelp))));
}

HelpWindow* xot_help(Context& cx, std::string_view key) {
  if (cx.windows) cx.windows->close("help_obj");
  auto* w = new HelpWindow(cx, key);
  if (cx.windows) cx.windows->put("help_obj", w);
  w->open_modeless();
  return w;
}

}  // namespace qel::shell::services
