#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

class EngineTabController;
class QCPPainter;
class QIODevice;
class QPageLayout;
class QPagedPaintDevice;
class QTextDocument;

// A drawing of a report, in vector form: painted from the painter's origin
// at the size given, in pixels of 1/96 inch, with pixel-sized fonts, so that
// it looks the same on a page, in a PDF and as SVG.
struct ReportFigure {
    double aspect = 0.5; // height over width
    std::function<void(QCPPainter* painter, const QSizeF& size)> paint;
};

// A part of a report: a heading, a body of simple HTML (paragraphs, lists,
// tables) and, below it, a drawing if it has one.
struct ReportSection {
    QString title;
    QString html;
    ReportFigure figure; // none without a paint function
};

// The report of a tab's last Run, to hand in: a title, the design's name, the
// date and the program's version; every finding of the physical check,
// errors first, coloured as the window's banner; every input with its symbol,
// meaning, value (as its field shows it) and unit, and the two switches;
// every result likewise; the station chart and the T–s diagram; what the
// input check said. Sections that other parts add (findings,
// diagrams) follow in the order added. Text stays text and drawings stay
// vectors, on paper, in PDF and in HTML.
class ReportDocument {
public:
    // The tab must have been run.
    ReportDocument(const EngineTabController& tab, const QString& designName);

    void addSection(const ReportSection& section) { sections << section; }
    QVector<ReportSection> allSections() const { return sections; }
    QString title() const;

    // A page of HTML for browsers and for pasting into documents, drawings as
    // inline SVG.
    QString html() const;
    // Pages on a printer or PDF writer: page size and margins from its layout.
    bool print(QPagedPaintDevice* device) const;
    // A PDF file of those pages, written to the device (a safe file's).
    bool writePdf(QIODevice* device, const QPageLayout& layout) const;

private:
    QString page(bool forBrowsers) const;

    QString engineTitle;
    QString designName;
    QDateTime made;
    QVector<ReportSection> sections;
};
