// The print road on a workstation without a printer: the print dialog says
// so and offers the preview and a PDF file; the PDF chosen there is written
// by the printer output and its text comes back out of pdftotext, the
// preview prints nothing. A cancelled choice is told and offered them again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "platform/report/alias_report_data.h"
#include "platform/report/preview_window.h"
#include "platform/report/printer_output.h"
#include "platform/report/sales_table.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/printer_dialog.h"
#include "platform/ui/qt_dialogs.h"
#include "testkit/temp_dir.h"

namespace qel::report {
namespace {

namespace fs = std::filesystem;

template <class W>
W* modal() {
  return qobject_cast<W*>(QApplication::activeModalWidget());
}

// Runs `fn` once the next modal window of kind W is up.
template <class W>
void when_up(std::function<void(W&)> fn) {
  auto* t = new QTimer;
  QObject::connect(t, &QTimer::timeout, [t, fn] {
    if (W* w = modal<W>()) {
      t->stop();
      t->deleteLater();
      fn(*w);
    }
  });
  t->start(10);
}

class NoPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::open_sales(cx, tmp.path()));
    const auto layout = read_layout(testing::demo_layout_path(), cx.errors());
    ASSERT_TRUE(layout);
    AliasReportData data(cx, "kontr <> 'K9'");
    doc = render(*layout, data);
    ASSERT_TRUE(doc);
    request.title = "Wybierz drukarkę";
    request.offer_file = true;
  }

  testkit::TempDir tmp;
  Context cx{std::make_shared<TestClock>()};
  ui::QtDialogs dialogs{cx};
  ui::PrinterRequest request;
  std::optional<Document> doc;
  const device::FixedPrinterList none{{}};
};

TEST_F(NoPrinter, TheDialogOffersPreviewAndPdfAndThePdfReadsBack) {
  const fs::path pdf = tmp / "faktura.pdf";
  bool offered = false;
  when_up<ui::PrinterDialog>([&](ui::PrinterDialog& d) {
    offered = d.note()->isVisible() && d.note()->text() == ui::no_printer_note() &&
              !d.list()->isVisible() && d.preview_button() && d.preview_button()->isVisible() &&
              d.pdf_button() && d.pdf_button()->isVisible();
    when_up<QFileDialog>([&](QFileDialog& f) {
      f.selectFile(QString::fromStdString(pdf.string()));
      QMetaObject::invokeMethod(&f, "accept");
    });
    d.pdf_button()->click();
  });
  const auto chosen = dialogs.choose_printer(request);
  EXPECT_TRUE(offered);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, ui::pdf_destination(pdf));
  ASSERT_TRUE(print_to(*doc, *chosen, none, cx.errors())) << cx.errors().last().message;
  std::string text;
  ASSERT_EQ(testkit::run_command("pdftotext -layout '" + pdf.string() + "' -", &text, 60), 0);
  for (const char* s : {"Hurtownia Łódź", "Śruba M8 ocynkowana", "Strona 1 z 2"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

TEST_F(NoPrinter, ThePreviewShowsTheDocumentAndPrintsNothing) {
  when_up<ui::PrinterDialog>([](ui::PrinterDialog& d) { d.preview_button()->click(); });
  const auto chosen = dialogs.choose_printer(request);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(ui::is_preview_destination(*chosen));
  int pages = 0;
  bool print_offered = true;
  when_up<PreviewWindow>([&](PreviewWindow& p) {
    pages = p.page_count();
    auto* print = p.findChild<QPushButton*>(QStringLiteral("drukuj"));
    print_offered = print && print->isVisible();
    p.reject();
  });
  EXPECT_FALSE(print_to(*doc, *chosen, none, cx.errors()));
  EXPECT_EQ(pages, 2);
  EXPECT_FALSE(print_offered);  // no printer to print on from it
}

TEST_F(NoPrinter, ACancelledChoiceIsToldAndOffersTheOtherWaysOnce) {
  request.names = {"Magazyn-1"};
  QString second_note;
  when_up<ui::PrinterDialog>([&](ui::PrinterDialog& first) {
    when_up<ui::PrinterDialog>([&](ui::PrinterDialog& told) {
      second_note = told.note()->text();
      told.reject();
    });
    first.reject();
  });
  EXPECT_FALSE(dialogs.choose_printer(request));
  EXPECT_EQ(second_note, ui::cancelled_note());
}

}  // namespace
}  // namespace qel::report
