// The contractor document store window doks_kln ("Dokumenty klienta (...)"
// / "Dokumenty dostawcy (...)"): the contractor's list, a new entry copied
// into the store or kept at its own location, a file opened with the
// program the desktop associates with it, and deletion. Opened modally with
// the base folder, the kind letter, the code and the contractor's text.
// The work is document_store.h's.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "contractors/records/document_store.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class DoksKlnWindow : public ui::Window {
  Q_OBJECT

 public:
  // Opens a file with its associated program; tests put their own.
  using Opener = std::function<bool(const std::filesystem::path&)>;
  static void set_opener(Opener o);

  DoksKlnWindow(Context& cx, const std::string& base, const std::string& kind, double code,
                const std::string& text, QWidget* parent = nullptr);
  ~DoksKlnWindow() override;

  DocumentStore& store() { return *store_; }
  QTableWidget* list() const { return list_; }

  Q_INVOKABLE void nowy();
  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void skasuj();
  Q_INVOKABLE void otworz();
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void podglad();

 protected:
  void activated() override;
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void reload();
  const StoreEntry* current() const;

  Context& cx_;
  std::unique_ptr<DocumentStore> store_;
  QTableWidget* list_ = nullptr;
  std::filesystem::path to_open_;
};

void register_doks_kln(Registry& r);

}  // namespace qel::contractors
