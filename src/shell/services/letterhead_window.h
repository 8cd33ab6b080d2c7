// The letterhead window `def_pap` "Definiowanie papieru firmowego": edits
// the settings group mb_logo* (LOGO.MEM of the data folder). Opening reads
// the data folder's LOGO.MEM over the live settings and derives the two
// name lines from line_adr1 again; "Gotowe" stores the controls into the
// settings and writes all 19 to LOGO.MEM; "Rezygnacja" only closes. The
// window has no close box. Its layout is letterhead.ui.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/window.h"

namespace Ui {
class Letterhead;
}

namespace qel {
class Context;
}

namespace qel::shell::services {

class Letterhead : public ui::Window {
 public:
  explicit Letterhead(Context& cx, QWidget* parent = nullptr);
  ~Letterhead() override;

  QLabel& lab_1() { return *lab_1_; }
  QLabel& lab_2() { return *lab_2_; }
  QPlainTextEdit& edit1() { return *edit1_; }  // mb_logo2
  QPlainTextEdit& edit2() { return *edit2_; }  // mb_logo5
  QPlainTextEdit& edit3() { return *edit3_; }  // mb_logo4
  QLineEdit& pole_pth() { return *pole_pth_; }
  QLineEdit& pole_plik() { return *pole_plik_; }
  QCheckBox& ch_logo() { return *ch_logo_; }
  QCheckBox& ch_db() { return *ch_db_; }
  QCheckBox& ch_db2() { return *ch_db2_; }
  QLineEdit& folder(int n) { return *folders_[static_cast<size_t>(n)]; }
  QPushButton& show_button(int n) { return *buttons_[static_cast<size_t>(n)]; }
  // The picture file each of the three previews shows; empty when none.
  const std::filesystem::path& preview(int i) const { return shown_[static_cast<size_t>(i)]; }

  // "pokaż" of row n: that warehouse's LOGO1.JPG and LOGO2.JPG for 3 seconds.
  void show_row(int n);
  // "Gotowe".
  bool save();

 private:
  void load();
  void folder_rule(int n);
  void format_d_rule(QCheckBox* changed);
  void set_preview(int i, const std::filesystem::path& file);
  void general_previews(int from);
  std::filesystem::path folder_of(const QString& text) const;

  Context& cx_;
  std::unique_ptr<Ui::Letterhead> ui_;  // the layout (letterhead.ui)
  QLabel *lab_1_, *lab_2_, *hint1_, *lab_plik_;
  QPlainTextEdit *edit1_, *edit2_, *edit3_;
  QLineEdit *pole_pth_, *pole_plik_;
  QCheckBox *ch_logo_, *ch_db_, *ch_db2_;
  std::array<QLabel*, 3> pictures_{};
  std::array<std::filesystem::path, 3> shown_{};
  std::array<QLineEdit*, 9> folders_{};
  std::array<QPushButton*, 9> buttons_{};
};

// def_pap: opens the window modeless under the handle `pap_obj`.
Letterhead* def_pap(Context& cx);

}  // namespace qel::shell::services
