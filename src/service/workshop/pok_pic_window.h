// The picture viewer pok_pic ("Zdjęcie"): modeless, one picture scaled to
// its frame Image1 keeping its proportions, captioned with the current
// service order and its client; "Zamknij", Esc or a double click on the
// picture close it. Openers hold it under the handle pic_obj.
#pragma once
#include <filesystem>
#include <string>

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::ui {
class PictureBox;
}

namespace qel::service {

class PokPicWindow : public ui::Window {
  Q_OBJECT

 public:
  PokPicWindow(Context& cx, const std::filesystem::path& picture);

  void set_picture(const std::filesystem::path& picture);
  const std::filesystem::path& picture() const { return picture_; }
  QPushButton* close_button() const { return end_; }

 private:
  Context& cx_;
  std::filesystem::path picture_;
  ui::PictureBox* image_ = nullptr;
  QPushButton* end_ = nullptr;
};

// "Zlecenie: <nr> z dnia: <data>    <imię> <nazwisko>   (<kod>)" of the current ZLC record.
std::string picture_caption(Context& cx);
// Shows `picture` in the open viewer (its focus to "Zamknij"), or opens one.
PokPicWindow* show_picture(Context& cx, const std::filesystem::path& picture);

}  // namespace qel::service
