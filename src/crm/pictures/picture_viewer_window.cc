/*
 * Shows a picture in a single viewer window that is reused while it is open. A call to pok_pic has
 * its path checked by picture_file and then goes to show_picture_file, which takes a file already
 * resolved. That function finds the viewer in the window registry under the handle "pic_obj" or
 * opens a new one there.
 */
#include "crm/pictures/picture_viewer_window.h"

#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include "crm/pictures/picture_view.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"

namespace qel::crm {

// The caption is composed once, from the service order current at this moment; later pictures do
// not change it.
PictureViewerWindow::PictureViewerWindow(Context& cx, QWidget* parent) : ui::Window(parent) {
  setObjectName("pok_pic");
  setWindowTitle(QString::fromStdString(picture_caption(cx)));
  auto* lay = new QVBoxLayout(this);
  box_ = new ui::PictureBox(this);
  box_->setObjectName("Image1");
  box_->setMinimumSize(480, 360);
  connect(box_, &ui::PictureBox::double_clicked, this, [this] { close(); });
  lay->addWidget(box_, 1);
  close_ = new QPushButton("Zamknij", this);
  close_->setObjectName("bt_end");
  lay->addWidget(close_, 0, Qt::AlignRight);
  connect(close_, &QPushButton::clicked, this, [this] { close(); });
  set_escape_closes(true);
  set_front_control(close_);
}

// On an empty path or an image that does not load, false is returned and the previous picture
// stays, with picture_ still naming it, as both are set only after a successful load.
bool PictureViewerWindow::show_picture(const std::filesystem::path& file) {
  QImage img;
  if (file.empty() || !img.load(QString::fromStdString(file.string()))) return false;
  box_->set_image(img);
  picture_ = file;
  return true;
}

const QImage& PictureViewerWindow::image() const {
  return box_->image();
}

// A refused path gives false, after a message when there is a dialog service; otherwise the answer
// tells whether a viewer window came back.
Value pok_pic(Context& cx, const std::string& path) {
  const std::filesystem::path file = picture_file(cx, path);
  if (file.empty()) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę pokazać pliku: " + path + " - to nie jest zdjęcie JPG ani BMP...",
                       "Nic z tego...", 4);
    return Value(false);
  }
  return Value(show_picture_file(cx, file) != nullptr);
}

PictureViewerWindow* show_picture_file(Context& cx, const std::filesystem::path& file) {
  // Kept under its handle as every window kind is, also where nothing attached a registry yet.
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  // Looked up before opening, so that a second picture replaces the first in the same window.
  if (auto* open = cx.windows->find_as<PictureViewerWindow>("pic_obj")) {
    open->show_picture(file);  // an open viewer keeps its caption
    open->bring_to_front();    // the clerk goes on in the viewer, on its Zamknij
    return open;
  }
  auto opened = cx.windows->open("pic_obj", [&]() -> QWidget* {
    auto* w = new PictureViewerWindow(cx);
    // Qt destroys the window when it closes, so a pointer to it must not be kept past that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show_picture(file);
    return w;
  });
  // Null when the registry gives back no window or one of another class.
  return qobject_cast<PictureViewerWindow*>(opened.window);
}

void register_picture_viewer(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(
      r, "pok_pic", [](Context& cx, A) -> QWidget* { return new PictureViewerWindow(cx); }, false);
  // The same name is registered as a procedure too, and this one takes the path. A missing or
  // non-text argument becomes an empty path, which picture_file refuses, so the caller gets the
  // message and false.
  r.add("pok_pic", [](Context& cx, A a) {
    return pok_pic(cx, !a.empty() && a[0].is_text() ? a[0].text() : std::string());
  });
}

}  // namespace qel::crm
