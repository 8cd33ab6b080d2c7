// The small windows of the contractor files, built in code: the zone
// dictionary get_stf, the file-location settings par_cent and the import
// imp_ktr. Each is modal; their work is zones.h's, file_settings.h's and
// contractor_import.h's.
#pragma once
#include <QRadioButton>
#include <memory>
#include <string>

#include "contractors/records/kind.h"
#include "platform/ui/window.h"

class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::contractors {

// "Definicja stref": the choice goes to tmp_stf on "OK" or a double click.
class GetStfWindow : public ui::Window {
  Q_OBJECT

 public:
  GetStfWindow(Context& cx, double code, QWidget* parent = nullptr);
  ~GetStfWindow() override;
  enum class Mode { View, New, Correction };
  Mode mode() const { return mode_; }
  ui::TextBox* box(const char* name) const;
  QPushButton* button(const char* name) const;
  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void nowa();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void ok();

 private:
  Context& cx_;
  Mode mode_ = Mode::View;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

// "Parametry kartotek kontrahentów".
class ParCentWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ParCentWindow(Context& cx, QWidget* parent = nullptr);
  ui::TextBox* box(const char* name) const;
  QRadioButton* option(const char* name) const;
  Q_INVOKABLE void zapisz();

 private:
  void follow_options();
  Context& cx_;
};

// "Import danych do kartoteki ODBIORCÓW / DOSTAWCÓW".
class ImpKtrWindow : public ui::Window {
  Q_OBJECT

 public:
  ImpKtrWindow(Context& cx, Kind k, QWidget* parent = nullptr);
  ui::TextBox* box(const char* name) const;
  Q_INVOKABLE void start_import();

 private:
  Context& cx_;
  Kind kind_;
};

void register_small_windows(Registry& r);

}  // namespace qel::contractors
