// The register operator panel pos_perf ("Panel komunikacji z kasą fiskalną
// POSNET PERFEKT"), modal and always on top, for users with right A or K.
// Its fields are the panel's variables: before an operation the window
// writes them, after it shows what the link filled. The layout is
// pos_perf_window.ui.
#pragma once
#include <memory>

#include "shell/users/maly_form.h"

namespace Ui {
class PosPerfWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class TextBox;
}

namespace qel::pos {

class PosPerfWindow : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit PosPerfWindow(Context& cx, QWidget* parent = nullptr);
  ~PosPerfWindow() override;
  int port() const;

  Q_INVOKABLE void status();
  Q_INVOKABLE void index_changed();
  Q_INVOKABLE void next();
  Q_INVOKABLE void from_catalogue();
  Q_INVOKABLE void write_record();
  Q_INVOKABLE void delete_record();
  Q_INVOKABLE void write_key();
  Q_INVOKABLE void download();
  Q_INVOKABLE void pick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void to_vars();
  void from_vars();
  template <typename Fn>
  void run(Fn fn);

  Context& cx_;
  std::unique_ptr<Ui::PosPerfWindow> ui_;
};

void register_pos_perf(Registry& r);

}  // namespace qel::pos
