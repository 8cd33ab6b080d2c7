// Windows as objects of the language, without a display: a small window of
// the usual controls registered as a class, created and driven by statements.
#include "platform/ui/window_objects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/interp/interpreter.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

// bt_ok keeps pole_seek in the variable wynik and closes; Esc leaves
// wynik "esc"; every activation counts in aktywacje.
class DemoObj : public Window {
  Q_OBJECT

 public:
  DemoObj(Context& cx, const std::string& caption) : cx_(cx) {
    setObjectName("demo_obj");
    setWindowTitle(QString::fromStdString(caption));
    auto* l = new QVBoxLayout(this);
    auto* seek = new QLineEdit(this);
    seek->setObjectName("pole_seek");
    auto* check = new QCheckBox("osobno", this);
    check->setObjectName("ch_osobno");
    auto* combo = new QComboBox(this);
    combo->setObjectName("cb_lista");
    combo->addItems({"jeden", "dwa"});
    auto* spin = new QSpinBox(this);
    spin->setObjectName("sp_ile");
    auto* label = new QLabel("Etykieta", this);
    label->setObjectName("lb_opis");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("bt_ok");
    for (QWidget* w : std::initializer_list<QWidget*>{seek, check, combo, spin, label, ok})
      l->addWidget(w);
    connect(ok, &QPushButton::clicked, this, [this, seek] {
      cx_.vars->set("wynik", Value(seek->text().toStdString()));
      accept();
    });
    set_escape([this] {
      cx_.vars->set("wynik", Value("esc"));
      reject();
    });
    connect(seek, &QLineEdit::returnPressed, this, [this] { cx_.vars->set("enter", Value(true)); });
    set_key_preview([this](QKeyEvent& k) {
      if (k.key() != Qt::Key_F2) return false;
      cx_.vars->set("f2", Value(true));
      return true;
    });
    add_method("pole_stn", [this](std::vector<Value>& a) {
      cx_.vars->set("stn", a.empty() ? Value() : a[0]);
      return Value(true);
    });
  }

  Q_INVOKABLE int dodaj(int a, int b) { return a + b; }
  Q_INVOKABLE QString powitanie(const QString& kto) { return "Witaj, " + kto; }

 protected:
  void activated() override {
    cx_.vars->set("aktywacje", Value(cx_.vars->get("aktywacje").number() + 1, 0));
  }

 private:
  Context& cx_;
};

class WindowObjectsTest : public ::testing::Test {
 protected:
  WindowObjectsTest() {
    vars::attach_vars(cx);
    store::attach_session(cx);
    attach_scripted(cx);
    set_windowless(true);
    auto make = [](Context& c, std::vector<Value>& a) {
      return new DemoObj(c, a.empty() ? std::string("Okno") : a[0].text());
    };
    add_window_class(cx.registry(), "demo_obj", make);
    add_window_class(
        cx.registry(), "demo_list",
        [make](Context& c, std::vector<Value>& a) {
          QWidget* w = make(c, a);
          w->setObjectName("demo_list");
          return w;
        },
        /*modal=*/false);
    cx.vars->set("aktywacje", Value(0));
  }
  ~WindowObjectsTest() override {
    cx.windows->close_all();
    for (QWidget* w : cx.windows->open_windows()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    set_windowless(false);
  }

  // Runs statements; the error numbers they reported, in order.
  std::vector<int> run(std::initializer_list<const char*> statements) {
    std::vector<int> numbers;
    cx.errors().set_handler([&](const ErrorEvent& e) {
      numbers.push_back(e.number);
      return ErrorAction::Continue;
    });
    for (const char* s : statements) interp.run(s);
    interp.end_line();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return numbers;
  }
  Value var(const char* name) { return cx.vars->get(name); }

  Context cx;
  std::string out;
  interp::Interpreter interp{cx, [this](std::string_view t) { out += t; }};
};

TEST_F(WindowObjectsTest, CreatedObjectIsDrivenByDottedNames) {
  EXPECT_EQ(run({"o = CREATEOBJECT('demo_obj', 'Szukaj')", "? o.Caption, o.lb_opis.Caption",
                 "o.pole_seek.Value = 'KOW'", "o.ch_osobno.Value = .T.", "o.cb_lista.ListIndex = 2",
                 "o.sp_ile.Value = 7",
                 "? o.pole_seek.Value, o.ch_osobno.Value, o.cb_lista.Value, o.sp_ile.Value",
                 "? o.bt_ok.Enabled, o.pole_seek.Name"}),
            std::vector<int>{});
  EXPECT_EQ(out, "Szukaj Etykieta\nKOW .T. dwa 7\n.T. pole_seek\n");
  EXPECT_EQ(var("aktywacje").number(), 1);  // opened, not shown: one activation

  EXPECT_EQ(run({"o.bt_ok.Click()", "? o.Caption"}), std::vector<int>{err::kNotAnObject});
  EXPECT_EQ(var("wynik").text(), "KOW");  // the button's work, then closed
}

TEST_F(WindowObjectsTest, MethodsOfTheWindow) {
  EXPECT_EQ(run({"o = CREATEOBJECT('demo_obj')", "? o.dodaj(2, 3), o.Powitanie('Ala')",
                 "o.pole_stn(3)", "o.Activate()"}),
            std::vector<int>{});
  EXPECT_EQ(out, "5 Witaj, Ala\n");
  EXPECT_EQ(var("stn").number(), 3);
  EXPECT_EQ(var("aktywacje").number(), 2);
  EXPECT_EQ(run({"o.Release()", "o.Release()"}), std::vector<int>{err::kNotAnObject});
  EXPECT_EQ(var("wynik").text(), "esc");  // Release closes as Esc would
}

TEST_F(WindowObjectsTest, KeysReachTheControlAfterTheWindowsPreview) {
  EXPECT_EQ(
      run({"o = CREATEOBJECT('demo_obj')", "o.pole_seek.Value = 'KO'", "o.pole_seek.KeyPress(87)",
           "o.pole_seek.KeyPress(13)", "o.pole_seek.KeyPress(-1)", "? o.pole_seek.Value"}),
      std::vector<int>{});
  EXPECT_EQ(out, "KOW\n");
  EXPECT_TRUE(var("enter").logical());
  EXPECT_TRUE(var("f2").logical());  // consumed by the preview
  EXPECT_EQ(run({"o.pole_seek.KeyPress(27)", "? o.Caption"}), std::vector<int>{err::kNotAnObject});
  EXPECT_EQ(var("wynik").text(), "esc");
}

TEST_F(WindowObjectsTest, ModalByItsProcedureClosesAsEscWould) {
  std::vector<Value> args{Value("Tytuł")};
  Value shown = (*cx.registry().find(class_entry("demo_obj")))(cx, args);
  EXPECT_TRUE(shown.logical());
  EXPECT_EQ(var("aktywacje").number(), 1);
  EXPECT_EQ(var("wynik").text(), "esc");
  EXPECT_TRUE(cx.windows->open_windows().empty());
}

TEST_F(WindowObjectsTest, ModelessAndDoNameStayOpenUnderTheirName) {
  std::vector<Value> args;
  (*cx.registry().find(class_entry("demo_list")))(cx, args);
  EXPECT_EQ(run({"DO demo_obj WITH 'Drugie'", "? demo_list.Caption, demo_obj.Caption",
                 "demo_obj.pole_seek.Value = 'X'", "? demo_obj.pole_seek.Value"}),
            std::vector<int>{});
  EXPECT_EQ(out, "Okno Drugie\nX\n");
  // A flat call reaches the window opened last that has the routine.
  EXPECT_EQ(run({"DO pole_stn WITH 4"}), std::vector<int>{});
  EXPECT_EQ(var("stn").number(), 4);
  EXPECT_EQ(run({"demo_obj.Release()", "? demo_obj.Caption", "DO nic_takiego"}),
            (std::vector<int>{err::kAliasNotFound, err::kUnknownFunction}));
}

// A procedure registered under a routine's name (the headless form of a
// window's routine) runs only while no open window has that routine.
TEST_F(WindowObjectsTest, AnOpenWindowsRoutineComesBeforeTheProcedureOfItsName) {
  cx.registry().add("pole_stn", [](Context& c, std::vector<Value>& a) {
    c.vars->set("bez_okna", a.empty() ? Value() : a[0]);
    return Value(true);
  });
  EXPECT_EQ(run({"DO demo_obj WITH 'Okno'", "DO pole_stn WITH 5"}), std::vector<int>{});
  EXPECT_EQ(var("stn").number(), 5);
  EXPECT_TRUE(var("bez_okna").is_null());
  EXPECT_EQ(run({"demo_obj.Release()", "DO pole_stn WITH 6"}), std::vector<int>{});
  EXPECT_EQ(var("bez_okna").number(), 6);
  EXPECT_EQ(var("stn").number(), 5);
}

TEST_F(WindowObjectsTest, FailuresCarryThePlatformsNumbers) {
  run({"o = CREATEOBJECT('demo_obj')", "x = 1"});
  struct Case {
    const char* statement;
    int number;
  } cases[] = {
      {"p = CREATEOBJECT('nie_ma')", err::kClassNotFound},
      {"? o.nie_ma.Value", err::kUnknownMember},
      {"? o.pole_seek.NieMa", err::kPropertyNotFound},
      {"o.nie_ma()", err::kUnknownMember},
      {"o.pole_seek.Value = 5", err::kDataTypeInvalidForProperty},
      {"o.pole_seek.Enabled = 'tak'", err::kDataTypeInvalidForProperty},
      {"? x.Caption.Value", err::kNotAnObject},
      {"? nie_ma.pole.Value", err::kNotAnObject},
      {"nie_ma.pole.Value = 1", err::kNotAnObject},
      {"o.dodaj('a', 1)", err::kDataTypeMismatch},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run({c.statement}), std::vector<int>{c.number}) << c.statement;
  EXPECT_EQ(run({"m.x = 2", "? m.x"}), std::vector<int>{});  // m.name stays a variable
}

}  // namespace
}  // namespace qel::ui

#include "window_objects_test.moc"
