// The base of the system's windows, modal or modeless, with the styles the
// windows use: no close box, no title bar, always on top, fixed size.
//
// Esc does nothing unless the window says what it does (close, or a
// handler). The window manager's close box, where a window has none by its
// style and the manager draws one anyway, does what Esc does.
//
// Every window is set in the form font, the one the forms' geometry was
// drawn for, and opens within the screen: a form larger than the screen is
// shown in a scroll area, and the title bar is never off the screen. A key preview sees every key
// pressed in the window before its controls do. The activate and deactivate hooks run when the
// window gains and loses the active state; the front control gets the focus whenever the window is
// brought to the front.
#pragma once
#include <QDialog>
#include <QFont>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/utf8.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qel::ui {

struct WindowStyle {
  bool title_bar = true;
  bool close_box = true;
  bool always_on_top = false;
  bool fixed_size = false;
};

// Arial's measures at the forms' 9 points where a font of those measures
// is installed, else DejaVu Sans at 8 points (it is wider).
QFont form_font();

// Brings a window's geometry (without its frame) within the available area
// of its screen, frame and title bar included; a window larger than the
// screen is shrunk to it.
QRect within_screen(const QRect& geometry, const QRect& available, const QMargins& frame);

// The width a window needs for a window manager to show `title` whole in its
// bold title bar beside its buttons.
int title_bar_width(const QWidget& w, const QString& title);

class TextBox;

class Window : public QDialog {
  Q_OBJECT

 public:
  explicit Window(QWidget* parent = nullptr, WindowStyle style = {});

  const WindowStyle& window_style() const { return style_; }
  // Takes effect on a hidden window (window flags cannot change while shown).
  void set_window_style(WindowStyle style);

  void set_escape_closes(bool on) { escape_closes_ = on; }
  // Runs on Esc instead of closing.
  void set_escape(std::function<void()> fn) { escape_ = std::move(fn); }
  // Sees each key pressed anywhere in the window first; true consumes it.
  void set_key_preview(std::function<bool(QKeyEvent&)> fn);
  // Runs the key preview on a key given from code (a script's KeyPress());
  // true when it consumed the key.
  bool preview_key(QKeyEvent& e) { return preview_ && preview_(e); }
  void set_on_activate(std::function<void()> fn) { on_activate_ = std::move(fn); }
  void set_on_deactivate(std::function<void()> fn) { on_deactivate_ = std::move(fn); }
  void set_front_control(QWidget* w) { front_ = w; }
  QWidget* front_control() const { return front_; }
  // The boxes of these names hold dates: typed as a date box takes them
  // (digits over the date, the dots supplied, no such day refused). Boxes
  // made after this call count too: the rule is set when the window shows.
  void date_boxes(std::initializer_list<const char*> names);
  // Closing deletes the window, so that its handle no longer names it.
  void set_release_on_close(bool on) { setAttribute(Qt::WA_DeleteOnClose, on); }

  // Without a display (windowless.h) the openers show nothing: they run an
  // activation in place of showing, and exec_modal then closes the window
  // as Esc would and returns at once.
  void open_modeless();
  // Shows modal and returns at once (tests drive it from here).
  void open_modal();
  // Shows modal and waits until it closes; the dialog's result code.
  int exec_modal();
  void bring_to_front();
  // Open and not yet closed (shown, or opened without a display).
  bool is_open() const;
  // Closes it as Esc would (its Esc action, if it has one), and then for good.
  void release();

  int activations() const { return activations_; }

  // The control of that objectName and type anywhere in the window; null
  // when there is none, or it is of another type.
  template <class W>
  W* child(std::string_view name) const {
    return findChild<W*>(q(name));
  }
  // The kinds looked up most, by the same lookup.
  QPushButton* button(std::string_view name) const;
  TextBox* box(std::string_view name) const;
  QLineEdit* field(std::string_view name) const;
  QCheckBox* check(std::string_view name) const;
  QRadioButton* option(std::string_view name) const;
  QLabel* label(std::string_view name) const;

  // Sets the geometry as within_screen() brings it onto the window's screen.
  void set_geometry_on_screen(const QRect& geometry);

  // Routines of the window reached by name from the language
  // (window_objects.h), beside its slots and Q_INVOKABLE methods.
  using Method = std::function<Value(std::vector<Value>& args)>;
  void add_method(const std::string& name, Method m);
  const Method* method(const std::string& name) const;

 protected:
  // For subclasses; run before the hooks set from outside.
  virtual void activated() {}
  virtual void deactivated() {}

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 public:
  void done(int r) override;
  void setVisible(bool visible) override;

 private:
  void apply_flags();
  // On the first showing: scrolls a form larger than the screen and puts
  // the window where its title bar can be seen.
  void fit_to_screen();
  void scroll_form(QSize room);
  // A caption a little wider than its control is set a little smaller.
  void fit_captions();
  void escape_pressed();
  void activate_hidden();
  void apply_date_boxes();

  WindowStyle style_;
  bool escape_closes_ = false;
  bool sized_ = false;
  bool fitted_ = false;
  int activations_ = 0;
  bool open_hidden_ = false;               // opened without a display and not closed
  std::map<std::string, Method> methods_;  // names in lower case
  std::function<void()> escape_;
  std::function<bool(QKeyEvent&)> preview_;
  std::function<void()> on_activate_;
  std::function<void()> on_deactivate_;
  QPointer<QWidget> front_;
  QPointer<QPushButton> implicit_default_;  // the one QDialog chose, not the window
  QPointer<QWidget> enter_from_;            // the plain box an Enter came from
  QObject* enter_watch_ = nullptr;
  std::vector<QString> date_boxes_;  // not yet given the date rule
};

}  // namespace qel::ui
