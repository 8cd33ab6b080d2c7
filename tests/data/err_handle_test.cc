// The global error handler: its reactions by number, with glob_err on and
// off, its counters and texts, the repeat of a statement and the fatal end.
#include <gtest/gtest.h>

#include "data/errors/messages.h"
#include "data/errors/reactions.h"
#include "data_fixture.h"

namespace qel::data {
namespace {

class ErrHandle : public testing::DataTest {
 protected:
  ErrorAction raise(int number, bool glob_err = true, std::string msg = "komunikat") {
    set_flag(cx_, "glob_err", glob_err);
    return cx_.errors().raise(number, std::move(msg), "USE kody", "open_dbc", 42);
  }
};

TEST_F(ErrHandle, FlagsAndSilenceByNumber) {
  struct Case {
    int number;
    bool glob_err;
    const char* flag;  // raised (or, for glob_out, lowered); "" none
  };
  const Case cases[] = {
      {1, true, "rep_this"},
      {1, false, "rep_this"},
      {41, true, "rep_this"},
      {1522, true, "rep_this"},
      {1550, false, "rep_this"},
      {1552, true, "rep_this"},
      {1561, true, "rep_this"},
      {1976, true, "rep_this"},
      {2066, true, "rep_this"},
      {109, false, "was_err"},
      {114, true, "was_err"},
      {1707, true, "was_err"},
      {1733, true, "was_err"},
      {1881, true, "was_err"},
      {1924, false, "was_err"},
      {1723, true, "glob_out"},
      {3, false, ""},
      {39, true, ""},
      {202, true, ""},
      {1429, false, ""},
      {1558, true, ""},
      {1683, false, ""},
      {1929, true, ""},
      {1951, true, ""},
      {4277, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.glob_err ? " on" : " off"));
    set_flag(cx_, "rep_this", false);
    set_flag(cx_, "was_err", false);
    set_flag(cx_, "glob_out", true);
    dialogs_->clear();
    EXPECT_EQ(raise(c.number, c.glob_err), ErrorAction::Continue);
    std::string f = c.flag;
    EXPECT_EQ(flag(cx_, "rep_this"), f == "rep_this");
    EXPECT_EQ(flag(cx_, "was_err"), f == "was_err");
    EXPECT_EQ(flag(cx_, "glob_out"), f != "glob_out");
    EXPECT_TRUE(dialogs_->shown().empty());
    EXPECT_EQ(ends_, 0);
  }
}

TEST_F(ErrHandle, MessagesByNumber) {
  struct Case {
    int number;
    const char* text;
    const char* title;
    int timeout_ms;
  };
  const Case cases[] = {
      {108, "Niestety nie udało się, spróbuj ponownie za kilka sekund...", "Przykro mi...", 4000},
      {1426, "Nie mogę utworzyć pliku, prawdopodobnie już istnieje i nie jest dostępny...",
       "Są problemy...", 4000},
      {1661, "Plik XLS ma błędny format - nie można go wczytać...", "Nic z tego...", 4000},
      {3833, "Drobny błąd ale chyba bez znaczenia...", "Są problemy...", 4000},
  };
  for (const Case& c : cases) {
    dialogs_->clear();
    raise(c.number);
    ASSERT_EQ(dialogs_->shown().size(), 1u) << c.number;
    EXPECT_EQ(dialogs_->last().text, c.text);
    EXPECT_EQ(dialogs_->last().title, c.title);
    EXPECT_EQ(dialogs_->last().timeout_ms, c.timeout_ms);
  }
  EXPECT_TRUE(flag(cx_, "was_err")) << "108 also raises was_err";
  EXPECT_EQ(ends_, 0);
}

TEST_F(ErrHandle, TenAliasClashesStaySilentThenEachOneTells) {
  set_text_var(cx_, "err_info", "KODY");
  set_text_var(cx_, "glob_file", "kody");
  for (int i = 0; i < 10; ++i) raise(24, false);
  EXPECT_TRUE(dialogs_->shown().empty());
  EXPECT_EQ(number_var(cx_, "glob_elp"), 10);
  raise(24, false);
  raise(24, false);
  ASSERT_EQ(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->last().text, "Błąd wywołania - zgłoś autorowi (KODY/kody)");
  EXPECT_EQ(dialogs_->last().title, "Sugeruję ponowne uruchomienie programu...");
  EXPECT_EQ(dialogs_->last().timeout_ms, 4000);
  EXPECT_EQ(number_var(cx_, "glob_elp"), 10);
}

TEST_F(ErrHandle, FileInUseIsSilentWhileOpeningAndReportedOtherwise) {
  raise(3, false);
  EXPECT_TRUE(dialogs_->shown().empty());
  raise(3, true, "Plik 'KODY.DBF' jest używany.");
  ASSERT_EQ(dialogs_->shown().size(), 1u);
  const std::string& t = dialogs_->last().text;
  EXPECT_EQ(dialogs_->last().title, "");
  EXPECT_EQ(dialogs_->last().icon, ui::Icon::Exclamation);
  EXPECT_EQ(t.rfind("Error number: Plik 'KODY.DBF' jest używany.\n"
                    "A form cannot simultaneously be open in design mode and running.\n",
                    0),
            0u);
  const std::string block =
      std::string(25, '-') + "\n2024.03.05 10:20:30\n" + "Tarmel-QEL v.2.72e 2023.03.14\n" +
      std::string(25, '-') + "\nNumer błędu: 3\nOpis błędu: Plik 'KODY.DBF' jest używany.\n" +
      "Linia kodu: USE kody\nNumer linii błędu: 42\n" + "Procedura programu: open_dbc";
  EXPECT_TRUE(t.ends_with(block)) << t;
  EXPECT_EQ(ends_, 0);
}

TEST_F(ErrHandle, SpreadsheetErrorWhileOpeningIsTheFatalEnd) {
  raise(1661, false);
  ASSERT_EQ(dialogs_->shown().size(), 1u);
  EXPECT_EQ(dialogs_->last().title, "Uruchom program ponownie...");
  EXPECT_EQ(dialogs_->last().timeout_ms, 9000);
  EXPECT_EQ(dialogs_->last().text.rfind("Error number: 1661\nkomunikat\n-----", 0), 0u);
  EXPECT_EQ(ends_, 1);
  // The handler is off: what fails during the shutdown is not handled again.
  raise(108);
  EXPECT_EQ(dialogs_->shown().size(), 1u);
  EXPECT_FALSE(flag(cx_, "was_err"));
}

TEST_F(ErrHandle, UnknownNumbersAndGuardedRowsEndTheProgram) {
  for (auto [number, glob_err] :
       {std::pair{9999, true}, {39, false}, {202, false}, {1976, false}}) {
    install_error_handler(cx_);
    runtime(cx_).ended = false;
    ends_ = 0;
    dialogs_->clear();
    raise(number, glob_err);
    EXPECT_EQ(ends_, 1) << number;
    EXPECT_EQ(dialogs_->last().title, "Uruchom program ponownie...") << number;
  }
}

// The report names the procedure as the system knows it: its own name, or
// the command where a platform layer reported under its code name.
TEST_F(ErrHandle, TheReportNamesNoCodeOfThePlatform) {
  cx_.registry().add("Druk_FV", [](Context&, std::vector<Value>&) { return Value(); });
  struct Case {
    const char* statement;
    const char* procedure;
    const char* shown;
  };
  const Case cases[] = {{"USE kody", "open_dbc", "open_dbc"},
                        {"REPLACE K", "qel::store", "REPLACE"},
                        {"RESTORE FROM /dane/std.mem", "VarStore", "RESTORE"},
                        {"  replace k with 'x'", "Session", "REPLACE"},
                        {"DO Druk_FV", "Druk_FV", "Druk_FV"},
                        {"", "qel::store", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    install_error_handler(cx_);
    runtime(cx_).ended = false;
    dialogs_->clear();
    cx_.errors().raise(9999, "komunikat", c.statement, c.procedure);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_TRUE(dialogs_->last().text.ends_with(std::string("\nProcedura programu: ") + c.shown))
        << dialogs_->last().text;
  }
}

TEST_F(ErrHandle, MissingOperandShowsTheLastOperandText) {
  raise(1231);
  raise(1231);
  ASSERT_EQ(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->shown()[0].text, "Error: 1231 > ");
  EXPECT_EQ(dialogs_->shown()[1].text, "Error: 1231 > error 1231");
  EXPECT_EQ(dialogs_->shown()[1].title, "");
}

TEST_F(ErrHandle, AccessRefusedFlashesTheTableName) {
  set_text_var(cx_, "glob_file", "CENNIK");
  raise(1705, false);
  ASSERT_EQ(dialogs_->shown().size(), 1u);
  EXPECT_EQ(dialogs_->last().kind, ui::Shown::Kind::Notice);
  EXPECT_EQ(dialogs_->last().text, "Nie mogę otworzyć tabeli: [CENNIK]");
  EXPECT_EQ(dialogs_->last().timeout_ms, 1000);
}

TEST_F(ErrHandle, ReadOnlyFileRepeatsTheStatementUntilGivenUp) {
  int runs = 0;
  auto op = [&] {
    ++runs;
    cx_.errors().raise(1718, "Plik 'KODY.DBF' jest tylko do odczytu.");
    return false;
  };
  dialogs_->answer(ui::Answer::Retry).answer(ui::Answer::Retry).answer(ui::Answer::Cancel);
  EXPECT_FALSE(run_statement(cx_, op));
  EXPECT_EQ(runs, 3);
  ASSERT_EQ(dialogs_->shown().size(), 3u);
  EXPECT_NE(dialogs_->last().text.find("Jeden z plików jest 'tylko do odczytu'\n"
                                       "Upewnij się, czy masz pełny dostęp do plików.\n---"),
            std::string::npos);
  EXPECT_EQ(dialogs_->last().buttons, ui::Buttons::RetryCancel);

  runs = 0;
  dialogs_->answer(ui::Answer::Retry);
  EXPECT_TRUE(run_statement(cx_, [&] {
    if (++runs > 1) return true;
    cx_.errors().raise(1718, "Plik 'KODY.DBF' jest tylko do odczytu.");
    return false;
  }));
  EXPECT_EQ(runs, 2);
}

TEST_F(ErrHandle, DamagedTableAnsweredNoStillEndsTheProgram) {
  dialogs_->answer(ui::Answer::No);
  raise(2091, true, "Tabela 'KODY.DBF' jest uszkodzona.");
  ASSERT_EQ(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->shown()[0].buttons, ui::Buttons::YesNo);
  EXPECT_NE(dialogs_->shown()[0].text.find("\n\nTabela 'KODY.DBF' jest uszkodzona.\n\n"),
            std::string::npos);
  EXPECT_EQ(dialogs_->last().text, "Teraz program zostanie zamknięty - uruchom go ponownie...");
  EXPECT_EQ(dialogs_->last().title, "Zamykanie po awarii...");
  EXPECT_EQ(ends_, 1);
}

TEST_F(ErrHandle, OnlyTheListedRowsAreGuardedByGlobErr) {
  for (const Reaction& r : reactions()) {
    if (r.when == When::Always) continue;
    EXPECT_TRUE(r.number == 3 || r.number == 39 || r.number == 202 || r.number == 1558 ||
                r.number == 1561 || r.number == 1661 || r.number == 1976 || r.number == 2066)
        << r.number;
  }
}

TEST_F(ErrHandle, BlokadaAndErrFix) {
  blokada(cx_);
  EXPECT_EQ(dialogs_->last().text, "Wciśnij ENTER ...");
  EXPECT_EQ(dialogs_->last().title, "OPCJA CHWILOWO NIEDOSTĘPNA !!!");
  EXPECT_EQ(dialogs_->last().timeout_ms, 5000);
  EXPECT_EQ(err_fix_text(108, "x"), "File cannot be locked.\nTry again later...");
  EXPECT_EQ(err_fix_text(130, "x"), "Record cannot be locked.\nTry again later.");
  EXPECT_EQ(err_fix_text(5, "Brak."), "Brak. See your system administrator.");
  err_fix(cx_, 109, "");
  EXPECT_EQ(dialogs_->last().title, "Error!");
  EXPECT_EQ(dialogs_->last().icon, ui::Icon::Exclamation);
}

}  // namespace
}  // namespace qel::data
