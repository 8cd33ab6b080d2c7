#include "platform/report/pdf_output.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/report/page_painter.h"

namespace qel::report {

QPageLayout page_layout(const Document& doc) {
  const PageSetup& p = doc.page;
  // Qt takes the paper upright and turns it for landscape.
  const QSizeF upright = p.landscape ? QSizeF(p.height, p.width) : QSizeF(p.width, p.height);
  return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                     p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool write_pdf(const Document& doc, const std::filesystem::path& file, ErrorSink& errors) {
  QSaveFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly)) {
    errors.raise(err::kCannotCreate, error_text(err::kCannotCreate) + " (" + file.string() + ")",
                 "REPORT FORM TO PDF", "report");
    return false;
  }
  {
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setPageLayout(page_layout(doc));
    writer.setTitle(QString::fromStdString(doc.title));
    writer.setCreator("QEL");
    QPainter painter(&writer);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
      if (i > 0) writer.newPage();
      paint_page(painter, doc, i, writer.resolution() / 25.4);
    }
  }
  if (!out.commit()) {
    errors.raise(err::kWriteError, error_text(err::kWriteError) + " (" + file.string() + ")",
                 "REPORT FORM TO PDF", "report");
    return false;
  }
  return true;
}

}  // namespace qel::report
