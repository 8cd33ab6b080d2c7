/*
 * Lets scripts read, write and call live Qt windows by a path of names. walk() turns the path into
 * a QObject, starting from the context's WindowRegistry and going down by objectName; the last
 * name is then a property or a method of that object. The platform's own names are tried on the
 * control's type first, and Qt's meta-object system answers for the rest. Helpers that return
 * false for a failure have filled `why`, while has_routine() and the get_ helpers use false just
 * to say "not here".
 */
#include "platform/ui/window_objects.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/option_group.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"

namespace qel::ui {

namespace {

// Goes through QString so that Polish letters change case too; a bytewise toupper would leave
// their UTF-8 bytes alone.
std::string upper(std::string_view s) {
  return q(s).toUpper().toStdString();
}

bool unknown_member(expr::Failure& why, std::string_view name) {
  return why.set(err::kUnknownMember, "Nieznany element '" + upper(name) + "'.");
}

bool no_property(expr::Failure& why, std::string_view name) {
  return why.set(err::kPropertyNotFound, "Nie znaleziono właściwości '" + upper(name) + "'.");
}

bool bad_type(expr::Failure& why, std::string_view name) {
  return why.set(err::kDataTypeInvalidForProperty,
                 "Nieprawidłowy typ wartości dla właściwości '" + upper(name) + "'.");
}

// An unnamed object matches nothing, not even an empty name; Qt leaves many of its internal
// children unnamed.
bool named(const QObject* o, std::string_view name) {
  return !o->objectName().isEmpty() && o->objectName().compare(q(name), Qt::CaseInsensitive) == 0;
}

// A member of `o` by objectName: its children first, then deeper down.
QObject* child_named(QObject* o, std::string_view name) {
  // The direct children get a pass of their own, so a near member wins over a deeper one of the
  // same name. findChildren() then searches the whole subtree.
  for (QObject* c : o->children())
    if (named(c, name)) return c;
  for (QObject* c : o->findChildren<QObject*>())
    if (named(c, name)) return c;
  return nullptr;
}

QString text_of(const Value& v) {
  return QString::fromStdString(v.text());
}

// Integer kinds widen to int64_t and both floating kinds to double. An invalid variant, or a type
// with no text form, becomes an empty Value rather than a failure.
Value from_variant(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return Value(static_cast<int64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return Value(v.toDouble());
    case QMetaType::UnknownType:
      return Value();
    default:
      return v.canConvert<QString>() ? Value(v.toString().toStdString()) : Value();
  }
}

// `v` as a value of Qt type `type`; false when its kind does not fit.
bool to_variant(const Value& v, QMetaType type, QVariant& out) {
  // The kinds must match: a number is not turned into text, nor a logical into a number. Types
  // outside this list are refused, which write_property() and invoke() report as a type error.
  switch (type.id()) {
    case QMetaType::QString:
      if (!v.is_text()) return false;
      out = text_of(v);
      return true;
    case QMetaType::Bool:
      if (!v.is_logical()) return false;
      out = v.logical();
      return true;
    case QMetaType::Int:
      if (!v.is_number()) return false;
      // The fraction is cut off, not rounded: 2.9 gives 2.
      out = static_cast<int>(v.number());
      return true;
    case QMetaType::LongLong:
      if (!v.is_number()) return false;
      out = static_cast<qlonglong>(v.number());
      return true;
    case QMetaType::Double:
      if (!v.is_number()) return false;
      out = v.number();
      return true;
    case QMetaType::QVariant:
      out = v.is_text()      ? QVariant(text_of(v))
            : v.is_number()  ? QVariant(v.number())
            : v.is_logical() ? QVariant(v.logical())
                             : QVariant();
      return true;
    default:
      return false;
  }
}

bool is_window(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  return w && w->isWindow();
}

// --- properties the system's scripts use

bool get_value(QObject* o, Value& out) {
  // The result goes through `out`; false means that the control has no value of this kind, and
  // read_property() then looks for a Qt property.
  if (auto* e = qobject_cast<QLineEdit*>(o)) return out = Value(e->text().toStdString()), true;
  // A plain push button is not checkable and so has no value here.
  if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isCheckable())
    return out = Value(b->isChecked()), true;
  if (auto* c = qobject_cast<QComboBox*>(o))
    return out = Value(c->currentText().toStdString()), true;
  if (auto* s = qobject_cast<QSpinBox*>(o)) return out = Value(s->value()), true;
  // The number of decimals goes along with the number, so the Value carries the precision the box
  // shows.
  if (auto* s = qobject_cast<QDoubleSpinBox*>(o))
    return out = Value(s->value(), s->decimals()), true;
  if (auto* g = qobject_cast<OptionGroup*>(o)) return out = Value(g->value()), true;
  if (auto* t = qobject_cast<QPlainTextEdit*>(o))
    return out = Value(t->toPlainText().toStdString()), true;
  if (auto* t = qobject_cast<QTextEdit*>(o))
    return out = Value(t->toPlainText().toStdString()), true;
  return false;
}

// 1 set, 0 no such property here, -1 a value of the wrong kind
int set_value(QObject* o, const Value& v) {
  if (auto* e = qobject_cast<QLineEdit*>(o)) {
    if (!v.is_text()) return -1;
    e->setText(text_of(v));
    // The box's reactions to typing run as if the clerk typed the value,
    // so that what the window shows is what it records.
    if (!e->isReadOnly()) emit e->textEdited(e->text());
    return 1;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isCheckable()) {
    if (!v.is_logical() && !v.is_number()) return -1;
    // A number is taken as well as a logical: 0 unchecks, anything else checks.
    b->setChecked(v.is_logical() ? v.logical() : v.number() != 0);
    return 1;
  }
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    if (!v.is_text()) return -1;
    // findText() matches the whole text, letter case included. A text that is not in the list goes
    // into the edit field of an editable box; in a fixed list the selection stays as it was, and
    // the call still counts as done.
    int i = c->findText(text_of(v));
    if (i >= 0)
      c->setCurrentIndex(i);
    else if (c->isEditable())
      c->setEditText(text_of(v));
    return 1;
  }
  if (auto* s = qobject_cast<QSpinBox*>(o)) {
    if (!v.is_number()) return -1;
    // The fraction is dropped first, then Qt holds the number within the box's range: with a
    // maximum of 10, 12.7 becomes 12 and ends as 10.
    s->setValue(static_cast<int>(v.number()));
    return 1;
  }
  if (auto* s = qobject_cast<QDoubleSpinBox*>(o)) {
    if (!v.is_number()) return -1;
    s->setValue(v.number());
    return 1;
  }
  if (auto* g = qobject_cast<OptionGroup*>(o)) {
    if (!v.is_number()) return -1;
    g->set_value(static_cast<int>(v.number()));
    return 1;
  }
  if (auto* t = qobject_cast<QPlainTextEdit*>(o)) {
    if (!v.is_text()) return -1;
    t->setPlainText(text_of(v));
    return 1;
  }
  if (auto* t = qobject_cast<QTextEdit*>(o)) {
    if (!v.is_text()) return -1;
    t->setPlainText(text_of(v));
    return 1;
  }
  return 0;
}

// The window test comes first, so a top-level widget gives its title whatever class it is.
bool get_caption(QObject* o, Value& out) {
  if (is_window(o)) return out = Value(static_cast<QWidget*>(o)->windowTitle().toStdString()), true;
  if (auto* b = qobject_cast<QAbstractButton*>(o))
    return out = Value(b->text().toStdString()), true;
  if (auto* l = qobject_cast<QLabel*>(o)) return out = Value(l->text().toStdString()), true;
  if (auto* g = qobject_cast<QGroupBox*>(o)) return out = Value(g->title().toStdString()), true;
  return false;
}

// The kind is checked before the control, so a value that is not text gives -1 even on an object
// without a caption. The results mean the same as those of set_value().
int set_caption(QObject* o, const Value& v) {
  if (!v.is_text()) return -1;
  if (is_window(o)) return static_cast<QWidget*>(o)->setWindowTitle(text_of(v)), 1;
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(text_of(v)), 1;
  if (auto* l = qobject_cast<QLabel*>(o)) return l->setText(text_of(v)), 1;
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(text_of(v)), 1;
  return 0;
}

// A Window answers for itself. For other widgets isHidden() is asked instead of isVisible(), so a
// control that was not hidden itself still counts as visible while its parent is not shown.
bool visible(QObject* o) {
  if (auto* win = qobject_cast<Window*>(o)) return win->is_open();
  auto* w = qobject_cast<QWidget*>(o);
  return w && !w->isHidden();
}

// A Qt property of `o` whose name is `name` (letter case aside).
QMetaProperty qt_property(QObject* o, std::string_view name) {
  // propertyCount() includes inherited properties, and the indexes start at the base class, so
  // among names differing in letter case alone the one nearest QObject wins.
  const QMetaObject* m = o->metaObject();
  for (int i = 0; i < m->propertyCount(); ++i)
    if (QString::fromLatin1(m->property(i).name()).compare(q(name), Qt::CaseInsensitive) == 0)
      return m->property(i);
  return {};
}

// The platform's names are compared with lower-case literals, so `name` has to arrive in lower
// case to reach them; just the Qt lookup at the end ignores case. A control that get_value() does
// not know falls through to that lookup: a QSlider's "value" is read as its Qt property.
bool read_property(QObject* o, const std::string& name, Value& out, expr::Failure& why) {
  auto* w = qobject_cast<QWidget*>(o);
  if (name == "value" && get_value(o, out)) return true;
  if (name == "caption" && get_caption(o, out)) return true;
  if (name == "name") return out = Value(o->objectName().toStdString()), true;
  if (w && name == "enabled") return out = Value(w->isEnabled()), true;
  if (w && name == "visible") return out = Value(visible(o)), true;
  if (auto* e = qobject_cast<QLineEdit*>(o); e && name == "readonly")
    return out = Value(e->isReadOnly()), true;
  // Scripts count from 1 and Qt from 0, so the first item reads as 1 and no selection (-1 in Qt)
  // reads as 0.
  if (auto* c = qobject_cast<QComboBox*>(o); c && name == "listindex")
    return out = Value(c->currentIndex() + 1), true;
  if (auto* g = qobject_cast<GridView*>(o); g && name == "activerow")
    return out = Value(static_cast<int64_t>(g->current_row() + 1)), true;
  QMetaProperty p = qt_property(o, name);
  if (!p.isValid()) return no_property(why, name);
  out = from_variant(p.read(o));
  return true;
}

bool write_property(QObject* o, const std::string& name, const Value& v, expr::Failure& why) {
  auto* w = qobject_cast<QWidget*>(o);
  // Stays 0 when neither setter knows the control, and the name is then tried as a Qt property.
  // The result is judged only after the special names below.
  int done = 0;
  if (name == "value") done = set_value(o, v);
  if (name == "caption") done = set_caption(o, v);
  // Refused by name here, since a lookup among the Qt properties would not give the read-only
  // answer for a name that read_property() computes itself.
  if (name == "activerow" && qobject_cast<GridView*>(o))
    return why.set(err::kPropertyReadOnly, "Właściwość 'ACTIVEROW' jest tylko do odczytu.");
  if (w && (name == "enabled" || name == "visible")) {
    if (!v.is_logical()) return bad_type(why, name);
    // Without a display a top-level window is not shown or hidden, though the assignment still
    // succeeds. Controls inside a window change their state either way, so that reading Visible
    // back agrees.
    if (name == "enabled")
      w->setEnabled(v.logical());
    else if (!windowless() || !w->isWindow())
      w->setVisible(v.logical());
    return true;
  }
  if (auto* e = qobject_cast<QLineEdit*>(o); e && name == "readonly") {
    if (!v.is_logical()) return bad_type(why, name);
    e->setReadOnly(v.logical());
    return true;
  }
  if (auto* c = qobject_cast<QComboBox*>(o); c && name == "listindex") {
    if (!v.is_number()) return bad_type(why, name);
    // The reverse of the reading: 1 selects Qt's item 0, and 0 becomes -1, which clears the
    // selection.
    c->setCurrentIndex(static_cast<int>(v.number()) - 1);
    return true;
  }
  if (done < 0) return bad_type(why, name);
  if (done > 0) return true;
  QMetaProperty p = qt_property(o, name);
  if (!p.isValid()) return no_property(why, name);
  if (!p.isWritable())
    return why.set(err::kPropertyReadOnly,
                   "Właściwość '" + upper(name) + "' jest tylko do odczytu.");
  QVariant qv;
  // The value is converted to the property's declared type, and write() may still turn it down;
  // both cases are reported as a wrong type.
  if (!to_variant(v, p.metaType(), qv) || !p.write(o, qv)) return bad_type(why, name);
  return true;
}

// --- methods

// The platform's key codes (INKEY()/KeyPress numbers) for the keys windows react to.
struct KeyCode {
  int code;
  Qt::Key key;
};
// Searched before a code is taken as a character, so 133 and 134 mean function keys here, and the
// negative codes and those below 32 are accepted only through this table.
constexpr KeyCode kKeys[] = {
    {13, Qt::Key_Return}, {27, Qt::Key_Escape},  {9, Qt::Key_Tab},   {8, Qt::Key_Backspace},
    {5, Qt::Key_Up},      {24, Qt::Key_Down},    {19, Qt::Key_Left}, {4, Qt::Key_Right},
    {18, Qt::Key_PageUp}, {3, Qt::Key_PageDown}, {1, Qt::Key_Home},  {6, Qt::Key_End},
    {7, Qt::Key_Delete},  {22, Qt::Key_Insert},  {28, Qt::Key_F1},   {-1, Qt::Key_F2},
    {-2, Qt::Key_F3},     {-3, Qt::Key_F4},      {-4, Qt::Key_F5},   {-5, Qt::Key_F6},
    {-6, Qt::Key_F7},     {-7, Qt::Key_F8},      {-8, Qt::Key_F9},   {-9, Qt::Key_F10},
    {133, Qt::Key_F11},   {134, Qt::Key_F12},
};

// KeyPress(code [, shift-alt-ctrl]): the key as if typed into the control,
// seen first by its window's key preview.
bool key_press(QWidget* w, std::vector<Value>& args, expr::Failure& why) {
  if (args.empty() || !args[0].is_number()) return why.set(err::kBadArgument);
  const int code = static_cast<int>(args[0].number());
  const int mods = args.size() > 1 && args[1].is_number() ? static_cast<int>(args[1].number()) : 0;
  Qt::KeyboardModifiers m;
  // The second argument is a sum of bits: 1 Shift, 2 Ctrl, 4 Alt. So 5 means Shift+Alt, and a
  // missing or non-numeric argument means no modifier.
  if (mods & 1) m |= Qt::ShiftModifier;
  if (mods & 2) m |= Qt::ControlModifier;
  if (mods & 4) m |= Qt::AltModifier;
  Qt::Key key = Qt::Key_unknown;
  QString text;
  for (const KeyCode& k : kKeys)
    if (k.code == code) key = k.key;
  if (key == Qt::Key_Return) text = "\r";
  if (key == Qt::Key_unknown) {
    // Below 32 there are no printable characters, and 0x10FFFF is the last Unicode code point.
    if (code < 32 || code > 0x10FFFF) return why.set(err::kBadArgument);
    const char32_t c = static_cast<char32_t>(code);
    text = QString::fromUcs4(&c, 1);
    // Qt names letter keys by their capitals while the text keeps the case typed: code 97 gives
    // the text "a" with the key Qt::Key_A (65).
    key = static_cast<Qt::Key>(text.toUpper().at(0).unicode());
  }
  QKeyEvent press(QEvent::KeyPress, key, m, text), release(QEvent::KeyRelease, key, m, text);
  auto* win = qobject_cast<Window*>(w->window());
  // When the preview takes the key, the control gets neither the press nor the release.
  // sendEvent() delivers at once, so events on the stack will do.
  if (win && win->preview_key(press)) return true;
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
  return true;
}

// The platform's own methods of every object. `handled` false: none of them.
bool common_method(QObject* o, const std::string& name, Value& out, bool& handled) {
  // The return value is true on every path; the caller has to look at `handled`. `out` is preset
  // to .T., the result of each method here.
  handled = true;
  out = Value(true);
  auto* w = qobject_cast<QWidget*>(o);
  auto* win = qobject_cast<Window*>(o);
  if (auto* b = qobject_cast<QAbstractButton*>(o); b && name == "click") {
    b->click();
    return true;
  }
  if (w && name == "setfocus") return w->setFocus(Qt::OtherFocusReason), true;
  if (w && name == "refresh") return w->update(), true;
  if (win && (name == "activate" || name == "show")) return win->bring_to_front(), true;
  // Comes before the general release below, because a Window is also a top-level widget and would
  // otherwise just be closed.
  if (win && name == "release") return win->release(), true;
  if (win && name == "hide") return win->hide(), true;
  if (w && w->isWindow() && name == "release") return w->close(), true;
  handled = false;
  return true;
}

// The first class of the system (not of Qt) in `o`'s ancestry, where its own methods start.
int own_methods_from(const QObject* o) {
  // The walk goes from the object's class up to QObject and keeps the last match, so it ends at
  // the "qel::" class nearest to Qt's. Its methodOffset() skips all the methods inherited from Qt.
  // With no such class the method count is returned, which leaves own_method() nothing to search.
  const QMetaObject* m = o->metaObject();
  const QMetaObject* first_own = nullptr;
  for (; m; m = m->superClass())
    if (QByteArray(m->className()).startsWith("qel::")) first_own = m;
  return first_own ? first_own->methodOffset() : o->metaObject()->methodCount();
}

QMetaMethod own_method(const QObject* o, const std::string& name, size_t argc) {
  const QMetaObject* m = o->metaObject();
  for (int i = own_methods_from(o); i < m->methodCount(); ++i) {
    QMetaMethod mm = m->method(i);
    // Signals are passed over, so a script cannot emit one by calling its name.
    if (mm.methodType() == QMetaMethod::Signal) continue;
    // The argument count must match exactly. Of several overloads with the same count the first is
    // taken without regard to types; a mismatch shows up later in invoke().
    if (QString::fromLatin1(mm.name()).compare(q(name), Qt::CaseInsensitive) == 0 &&
        static_cast<size_t>(mm.parameterCount()) == argc)
      return mm;
  }
  return {};
}

// A routine registered with the window matches by name alone, whatever `argc` is; a slot or
// invokable method must match the count too. The order is that of run_routine(), so what is found
// here is what runs there.
bool has_routine(QObject* o, const std::string& name, size_t argc) {
  if (auto* win = qobject_cast<Window*>(o); win && win->method(name)) return true;
  return own_method(o, name, argc).isValid();
}

bool invoke(QObject* o, QMetaMethod mm, std::vector<Value>& args, Value& out, expr::Failure& why) {
  if (args.size() > 9) return why.set(err::kBadArgument);
  // QGenericArgument keeps bare pointers to the type name and the data, so the converted values
  // must stay in this array until the call returns.
  QVariant held[9];
  QGenericArgument ga[9];
  for (size_t k = 0; k < args.size(); ++k) {
    int i = static_cast<int>(k);
    // All arguments are converted before the call, so a wrong type stops it before the method has
    // run.
    if (!to_variant(args[k], mm.parameterMetaType(i), held[k]))
      return why.set(err::kDataTypeMismatch,
                     "Nieprawidłowy typ argumentu metody " + upper(mm.name().toStdString()) + ".");
    ga[k] = QGenericArgument(mm.parameterMetaType(i).name(), held[k].constData());
  }
  QMetaType rt = mm.returnMetaType();
  // Makes a default-constructed value of the return type, giving the method a place to write its
  // result. A void method has none and yields .T. below.
  QVariant ret = rt.id() == QMetaType::Void ? QVariant() : QVariant(rt, nullptr);
  QGenericReturnArgument gr = rt.id() == QMetaType::Void
                                  ? QGenericReturnArgument()
                                  : QGenericReturnArgument(rt.name(), ret.data());
  bool ok = mm.invoke(o, Qt::DirectConnection, gr, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6],
                      ga[7], ga[8]);
  if (!ok) return why.set(err::kBadArgument);
  out = rt.id() == QMetaType::Void ? Value(true) : from_variant(ret);
  return true;
}

// Routines registered with the window come before slots of the same name, and they receive the
// arguments unconverted.
bool run_routine(QObject* o, const std::string& name, std::vector<Value>& args, Value& out,
                 expr::Failure& why) {
  if (auto* win = qobject_cast<Window*>(o))
    if (const Window::Method* m = win->method(name)) {
      out = (*m)(args);
      return true;
    }
  QMetaMethod mm = own_method(o, name, args.size());
  if (!mm.isValid()) return unknown_member(why, name);
  return invoke(o, mm, args, out, why);
}

// The object at `path` without its last name (the head and the members
// between); nullptr after a failure.
QObject* walk(Context& cx, std::span<const std::string> path, expr::Failure& why) {
  // `path` must not be empty. A head in reference form names one particular window; any other head
  // is looked up as a window name. Without a registry no window is found, and the failure is "not
  // an object".
  QWidget* head = nullptr;
  if (cx.windows)
    head = WindowRegistry::is_reference(path.front()) ? cx.windows->by_reference(path.front())
                                                      : cx.windows->current(path.front());
  if (!head) {
    why.set(err::kNotAnObject, "'" + upper(path.front()) + "' nie jest obiektem.");
    return nullptr;
  }
  QObject* o = head;
  // The last name is left to the caller: for {"w", "txt", "value"} the loop visits only "txt", and
  // for {"w", "value"} it does not run, so the window itself is returned.
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    o = child_named(o, path[i]);
    if (!o) {
      unknown_member(why, path[i]);
      return nullptr;
    }
  }
  return o;
}

}  // namespace

bool WindowObjects::is_reference(std::string_view text) const {
  return WindowRegistry::is_reference(text);
}

bool WindowObjects::names_object(std::string_view name) const {
  return cx_.windows && cx_.windows->current(std::string(name)) != nullptr;
}

// An unknown class or a missing widget application is a failure, but an opening that refuses is
// not: the script gets an empty value and goes on.
bool WindowObjects::create(std::string_view class_name, std::vector<Value>& args, Value& out,
                           expr::Failure& why) {
  const std::string name(class_name);
  const WindowClass* c = find_window_class(cx_.registry(), name);
  if (!c)
    return why.set(err::kClassNotFound, "Nie znaleziono definicji klasy '" + upper(name) + "'.");
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return why.set(err::kClassNotFound, "Okno '" + upper(name) + "' wymaga ekranu.");
  QWidget* w = c->make(cx_, args);
  if (!w) return out = Value(), true;  // its opening refused
  // A name set by the class itself is kept; otherwise the window takes the class name, which the
  // Name property then reads.
  if (w->objectName().isEmpty()) w->setObjectName(q(name));
  // No pointer here keeps ownership, so the window has to free itself when it closes.
  w->setAttribute(Qt::WA_DeleteOnClose);
  if (!cx_.windows) cx_.windows = std::make_shared<WindowRegistry>();
  cx_.windows->adopt(w);
  // A Window is opened with or without a display, while any other widget is shown only when there
  // is one.
  if (auto* win = qobject_cast<Window*>(w))
    win->open_modeless();
  else if (!windowless())
    w->show();
  // The script holds this reference, not a pointer; walk() turns it back into the window through
  // by_reference().
  out = Value(cx_.windows->reference(w));
  return true;
}

bool WindowObjects::get(std::span<const std::string> path, Value& out, expr::Failure& why) {
  QObject* o = walk(cx_, path, why);
  return o && read_property(o, path.back(), out, why);
}

bool WindowObjects::set(std::span<const std::string> path, const Value& v, expr::Failure& why) {
  QObject* o = walk(cx_, path, why);
  return o && write_property(o, path.back(), v, why);
}

bool WindowObjects::call(std::span<const std::string> path, std::vector<Value>& args, Value& out,
                         expr::Failure& why) {
  QObject* o = walk(cx_, path, why);
  if (!o) return false;
  const std::string& name = path.back();
  // Registered routines come first, so a window can replace a built-in method, such as "release",
  // with its own.
  if (auto* win = qobject_cast<Window*>(o); win && win->method(name))
    return run_routine(o, name, args, out, why);
  if (auto* w = qobject_cast<QWidget*>(o); w && name == "keypress")
    return out = Value(true), key_press(w, args, why);
  bool handled = false;
  // The built-in methods take no arguments. The same name with arguments goes straight to the
  // routines, where a slot with that many parameters may answer.
  if (args.empty() && common_method(o, name, out, handled) && handled) return true;
  return run_routine(o, name, args, out, why);
}

// `found` tells whether the name belongs to anything here, and the return value whether running it
// failed. A true return with `found` false leaves the name for the caller to deal with.
bool WindowObjects::run_named(std::string_view name, std::vector<Value>& args, expr::Failure& why,
                              bool& found) {
  const std::string n(name);
  found = false;
  if (const WindowClass* c = find_window_class(cx_.registry(), n)) {
    found = true;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      return why.set(err::kClassNotFound, "Okno '" + upper(n) + "' wymaga ekranu.");
    if (!cx_.windows) cx_.windows = std::make_shared<WindowRegistry>();
    // The class's `modal` flag is not consulted: a window started this way opens through the
    // registry and the call does not wait for it. `found` stays true even when the opening
    // refuses.
    cx_.windows->open(n, [&]() -> QWidget* {
      QWidget* w = c->make(cx_, args);
      if (w) w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return true;
  }
  return run_window_routine(name, args, why, found);
}

bool WindowObjects::run_window_routine(std::string_view name, std::vector<Value>& args,
                                       expr::Failure& why, bool& found) {
  const std::string n(name);
  found = false;
  if (!cx_.windows) return true;
  // The first window in the registry's order that has the routine runs it, and the search ends
  // there, even when the routine fails. Its result is dropped.
  for (QWidget* w : cx_.windows->open_windows()) {
    if (!has_routine(w, n, args.size())) continue;
    found = true;
    Value ignored;
    return run_routine(w, n, args, ignored, why);
  }
  return true;
}

void attach_objects(Context& cx) {
  if (!cx.windows) cx.windows = std::make_shared<WindowRegistry>();
  // The installed object keeps a reference to `cx`, so it must not be used after the context is
  // gone.
  expr::install_objects(cx.registry(), std::make_shared<WindowObjects>(cx));
}

}  // namespace qel::ui
