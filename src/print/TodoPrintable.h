#pragma once
// Lays the chosen to-do items out on printed pages: on every page a header with the printout
// title, then the items one after another (the summary in its font, struck through when the
// item is completed, then the body wrapped to the page width), and a footer with the page
// number on the left and the time the printout was made on the right.
//
// Every layout pass runs through the whole document from page 1, so the number of pages never
// depends on the page asked for. The print title, the fonts and the date are fixed when the
// printable is made; whether the title is centred is read from the settings at every header.
#include "PrintOp.h"
#include "model/FileOps.h"

#include <QFont>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Nls;
class Options;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class TextMeasurer;
class TodoItem;

class TodoPrintable {
public:
    enum class Result { PAGE_EXISTS, NO_SUCH_PAGE };

    // printDate: ms since 1970, shown in every footer.
    TodoPrintable(const QList<std::shared_ptr<TodoItem>>& items, const Options& options, const Nls& nls,
                  qint64 printDate);

    // Lays the document out and hands back the operations of the page with this 0-based
    // index, when it exists.
    Result print(const TextMeasurer& measurer, const PageFormat& format, int pageIndex,
                 PrintPage* page = nullptr) const;
    // Every page, in one pass.
    std::vector<PrintPage> layoutPages(const TextMeasurer& measurer, const PageFormat& format) const;

    // Prints on the printer: the pages of its page range (all when it has none), repeated for
    // the copies a printer cannot make itself. Throws PrintFailure when the printer or its
    // output file refuses. A PDF file is made whole first and only then written (see
    // OutputFile), since Qt's PDF engine does not tell when a write fails.
    void printTo(QPrinter& printer, FileOps& files = FileOps::system()) const;
    // Paints the pages that the printer's settings choose on device, at the given resolution;
    // target names the device in failures. False when there was nothing to print.
    bool printOn(QPagedPaintDevice& device, int resolution, const QPrinter& settings, const QString& target) const;
    // Draws a page's operations; the painter's origin is the page's printable area.
    static void paint(QPainter& painter, const PrintPage& page);
    // The 0-based indexes of the pages to print, in order: the pages of the 1-based ranges
    // that exist (every page when there are no ranges), last page first when reversed, each
    // copies times, collated or not.
    static std::vector<int> pageOrder(int pageCount, const std::vector<std::pair<int, int>>& ranges, int copies,
                                      bool collate, bool reverse);
    // The same for what the user chose in the printer's dialog. Qt leaves the page range, the
    // page order and (where the printer cannot make them) the copies to the program.
    static std::vector<int> pageOrder(int pageCount, const QPrinter& printer);

    const QFont& headerFont() const { return _headerFont; }
    const QFont& summaryFont() const { return _summaryFont; }
    const QFont& textFont() const { return _textFont; }
    const QFont& footerFont() const { return _footerFont; }

private:
    struct Entry {
        QString summary;
        QString text;
        bool completed;
    };
    class Pass;

    std::vector<Entry> _itemsToPrint;
    std::optional<QString> _printTitle;
    QFont _headerFont;
    QFont _summaryFont;
    QFont _textFont;
    QFont _footerFont;
    qint64 _printDate;
    const Options& _options;
    const Nls& _nls;
};
