#include "shell/services/text_viewer_window.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"

namespace qel::shell::services {
namespace {

text::CodePage page_of(std::string_view set) {
  if (set == "W") return text::CodePage::Win1250;
  if (set == "L") return text::CodePage::Cp852;
  if (set == "M") return text::CodePage::Mazovia;
  return text::CodePage::Plain;
}

// Length of the control sequence that starts with ESC at `i`.
size_t escape_length(std::string_view b, size_t i) {
  size_t j = i + 1;
  if (j >= b.size()) return 1;
  const unsigned char c = static_cast<unsigned char>(b[j]);
  if (c >= 0x21 && c <= 0x2F) {  // PCL: parameter characters up to a capital terminator
    for (++j; j < b.size(); ++j) {
      const unsigned char t = static_cast<unsigned char>(b[j]);
      if (t >= 0x40 && t <= 0x5E) return j - i + 1;
    }
    return b.size() - i;
  }
  // ESC/P: one command letter, a few of them with one argument.
  if (c == 'x' || c == 'W' || c == '-') return std::min<size_t>(3, b.size() - i);
  return 2;
}

}  // namespace

std::string viewer_text(std::string_view bytes, std::string_view letter_set) {
  std::string kept;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b) {
      i += escape_length(bytes, i);
      continue;
    }
    if (c == 0x0c) {
      kept +=
          "\n--------------------------------------------------------------------------------\n";
    } else if (c == '\n' || c == '\t' || c >= 0x20) {
      kept += static_cast<char>(c);
    }  // CR and the other controls (DC2, SI) carry nothing to read
    ++i;
  }
  return text::to_utf8(kept, page_of(letter_set));
}

TextViewer::TextViewer(const std::filesystem::path& file, const std::string& text, QWidget* parent)
    : ui::Window(parent) {
  setObjectName("raport");
  setWindowTitle(QString::fromStdString(file.filename().string()));
  set_escape_closes(true);
  set_release_on_close(true);
  auto* lay = new QVBoxLayout(this);
  view_ = new QPlainTextEdit(this);
  view_->setObjectName("pole_raport");
  view_->setReadOnly(true);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view_->setPlainText(QString::fromStdString(text));
  lay->addWidget(view_);
  auto* end = new QPushButton("Koniec", this);
  end->setObjectName("bt_koniec");
  QObject::connect(end, &QPushButton::clicked, this, [this] { close(); });
  lay->addWidget(end);
  resize(820, 600);
}

TextViewer* open_text_viewer(Context& cx, const std::filesystem::path& file) {
  const auto bytes = device::read_whole(file, cx.errors());
  if (!bytes) return nullptr;
  const std::string set = cx.vars ? text::alltrim(cx.vars->get("pd_tppl").text()) : "W";
  auto* w = new TextViewer(file, viewer_text(*bytes, set));
  if (cx.windows) {
    cx.windows->close("raport_obj");
    cx.windows->put("raport_obj", w);
  }
  w->open_modeless();
  return w;
}

}  // namespace qel::shell::services
