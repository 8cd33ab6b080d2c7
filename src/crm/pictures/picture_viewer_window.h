// "Zdjęcie" (pok_pic): one picture scaled to its box with its proportions,
// modeless under pic_obj; "Zamknij", Esc or a double click on the picture
// closes it.
#pragma once
#include <QImage>
#include <filesystem>

#include "platform/ui/window.h"

class QPushButton;
namespace qel {
class Context;
class Registry;
class Value;
}  // namespace qel

namespace qel::ui {
class PictureBox;
}

namespace qel::crm {

class PictureViewerWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit PictureViewerWindow(Context& cx, QWidget* parent = nullptr);

  // Shows `file` (already checked by picture_file); false when it is no picture.
  bool show_picture(const std::filesystem::path& file);
  const QImage& image() const;
  const std::filesystem::path& picture() const { return picture_; }
  QPushButton* zamknij() const { return close_; }

 private:
  ui::PictureBox* box_ = nullptr;
  QPushButton* close_ = nullptr;
  std::filesystem::path picture_;
};

// Shows `file` (a checked picture) in the open viewer, brought forward on its
// "Zamknij" with its caption kept, or opens one; null when none could open.
PictureViewerWindow* show_picture_file(Context& cx, const std::filesystem::path& file);

// pok_pic (file, order record, slot): opens the viewer, or gives an open one
// the new picture; a file that is no regular JPG or BMP is refused.
Value pok_pic(Context& cx, const std::string& file);

void register_picture_viewer(Registry& r);

}  // namespace qel::crm
