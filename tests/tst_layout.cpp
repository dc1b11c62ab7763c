#include "cycle/registry.h"
#include "gui/enginetabcontroller.h"
#include "gui/tablayout.h"
#include "mainwindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtMath>
#include <QtTest>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

// Every tab as a person meets it: what is written fits where it stands, the
// chart's station names stay apart, the keyboard walks the inputs in screen
// order to Run, and a small window scrolls instead of cutting the page.
class TestLayout : public QObject {
    Q_OBJECT

    // A shown window on the given tab, its layouts settled.
    struct Window {
        MainWindow main;
        const Engine& engine;
        const TabLayout& layout;
        QWidget* page;

        explicit Window(int tab)
            : engine(*engines()[std::size_t(tab)])
            , layout(*main.tabControllers()[std::size_t(tab)]->widgets().layout) {
            main.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(tab);
            main.show();
            QApplication::processEvents();
            page = main.findChild<QWidget*>(QLatin1String(layout.page));
        }

        template <class T = QWidget> T* find(const QString& name) const {
            return main.findChild<T*>(name);
        }
        QLineEdit* input(const InputField& f) const {
            return find<QLineEdit>(
                QStringLiteral("lineEdit_%1%2")
                    .arg(QLatin1String(f.stem), QLatin1String(layout.inputSuffix)));
        }
        QLineEdit* result(const ResultField& f) const {
            return find<QLineEdit>(
                QStringLiteral("lineEdit_%1%2")
                    .arg(QLatin1String(f.stem), QLatin1String(layout.resultSuffix)));
        }
        QLabel* caption(const char* stem) const {
            return find<QLabel>(QStringLiteral("label_%1%2")
                                    .arg(QLatin1String(stem), QLatin1String(layout.resultSuffix)));
        }
        QCustomPlot* chart() const { return find<QCustomPlot>(QLatin1String(layout.chartName)); }
        QPushButton* run() const { return find<QPushButton>(QLatin1String(layout.run.name)); }
        QPushButton* clear() const { return find<QPushButton>(QLatin1String(layout.clear.name)); }
    };

    static void tabs() {
        QTest::addColumn<int>("tab");
        for (std::size_t t = 0; t < engines().size(); ++t)
            QTest::newRow(engines()[t]->id) << int(t);
    }

    // Closes any box a Run opens; a Run that keeps opening them ends the test.
    struct BoxCloser {
        QTimer timer;
        int closed = 0;
        BoxCloser() {
            QObject::connect(&timer, &QTimer::timeout, [this] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    box->close();
                    ++closed;
                }
            });
            timer.start(10);
        }
    };

    // The four corners of a tick label as the axis draws it: upright names
    // centred below their tick, slanted ones ending at it; with half a space
    // around, so that neighbours read as two words.
    static QPolygonF tickLabelOutline(const QCPAxis& axis, double tick, const QString& label) {
        const QFontMetrics metrics(axis.tickLabelFont());
        const QRectF text = metrics.boundingRect(label);
        const double rotation = axis.tickLabelRotation();
        QTransform place;
        place.translate(axis.coordToPixel(tick), 0);
        place.rotate(rotation);
        const QRectF box =
            rotation == 0 ? QRectF(-text.width() / 2, 0, text.width(), text.height())
                          : QRectF(-text.width(), -text.height() / 2, text.width(), text.height());
        const double pad = metrics.horizontalAdvance(QLatin1Char(' ')) / 2.0;
        return place.map(QPolygonF(box.adjusted(-pad, -pad, pad, pad)));
    }

    static void verifyTickLabelsApart(const QCustomPlot& plot) {
        const QCPAxis& axis = *plot.xAxis;
        const QVector<double> ticks = axis.tickVector();
        const QVector<QString> labels = axis.tickVectorLabels();
        QVERIFY(ticks.size() >= 2);
        for (int i = 1; i < ticks.size(); ++i) {
            const QPolygonF left = tickLabelOutline(axis, ticks[i - 1], labels[i - 1]);
            const QPolygonF right = tickLabelOutline(axis, ticks[i], labels[i]);
            QVERIFY2(!left.intersects(right),
                     qPrintable(labels[i - 1] + QLatin1String(" / ") + labels[i]));
        }
    }

private slots:
    void captionsFitTheirRows_data() { tabs(); }
    void captionsFitTheirRows() {
        QFETCH(int, tab);
        const Window w(tab);
        QList<QLabel*> captions;
        for (const InputField& f : w.engine.inputs)
            captions << w.caption(f.stem);
        for (const ResultField& f : w.engine.results)
            if (f.caption)
                captions << w.caption(f.stem);
        captions << w.find<QLabel>(QLatin1String(w.layout.inlet.captionName))
                 << w.find<QLabel>(QLatin1String(w.layout.nozzle.captionName));
        for (const QLabel* caption : captions) {
            QVERIFY(caption);
            QVERIFY2(caption->width() >= caption->sizeHint().width(),
                     qPrintable(caption->objectName()));
            QVERIFY2(caption->parentWidget()->rect().contains(caption->geometry()),
                     qPrintable(caption->objectName()));
        }
        for (const OptionRow* row : {&w.layout.inlet, &w.layout.nozzle})
            for (const Switch& sw : row->buttons)
                if (sw.name) {
                    const auto* button = w.find<QRadioButton>(QLatin1String(sw.name));
                    QVERIFY2(button->width() >= button->sizeHint().width(), sw.name);
                    QVERIFY2(button->parentWidget()->rect().contains(button->geometry()), sw.name);
                }
    }

    void resultFieldsFitTheirDigits_data() { tabs(); }
    void resultFieldsFitTheirDigits() {
        QFETCH(int, tab);
        const Window w(tab);
        for (const ResultField& f : w.engine.results) {
            if (!f.caption || f.maxLength == 0)
                continue;
            const QLineEdit* field = w.result(f);
            // The text area: the frame and the line edit's own 2-pixel margins
            // on each side.
            QStyleOptionFrame option;
            option.initFrom(field);
            const int frame =
                field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QMargins margins = field->textMargins();
            const int room = field->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
            const int digits =
                field->fontMetrics().horizontalAdvance(QString(f.maxLength, QLatin1Char('8')));
            QVERIFY2(room >= digits, qPrintable(QStringLiteral("%1: %2 pixels for %3")
                                                    .arg(field->objectName())
                                                    .arg(room)
                                                    .arg(digits)));
        }
    }

    // No two widgets of one parent overlap, and every widget lies inside its
    // parent, down from the page.
    void widgetsApartAndInside_data() { tabs(); }
    void widgetsApartAndInside() {
        QFETCH(int, tab);
        const Window w(tab);
        const QWidget* resultGroup = w.find(QLatin1String(w.layout.resultGroup));
        const QWidget* pageChildRow = w.layout.pageChildRow
                                          ? w.find(QStringLiteral("row_%1%2")
                                                       .arg(QLatin1String(w.layout.pageChildRow),
                                                            QLatin1String(w.layout.resultSuffix)))
                                          : nullptr;
        QVERIFY(!w.layout.pageChildRow || pageChildRow);
        QList<QWidget*> parents{w.page};
        while (!parents.isEmpty()) {
            QWidget* parent = parents.takeFirst();
            const QList<QWidget*> children =
                parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < children.size(); ++i) {
                const QWidget* child = children[i];
                if (!child->isVisibleTo(w.page) || child->isWindow())
                    continue;
                QVERIFY2(
                    parent->rect().contains(child->geometry()),
                    qPrintable(child->objectName() + QLatin1String(" in ") + parent->objectName()));
                // One row of a tab may belong to the page while it stands in
                // the result group; it must then lie wholly inside the group.
                if (child == pageChildRow) {
                    QVERIFY(resultGroup->geometry().contains(child->geometry()));
                    continue;
                }
                for (int j = 0; j < i; ++j)
                    if (children[j]->isVisibleTo(w.page) && !children[j]->isWindow() &&
                        children[j] != pageChildRow)
                        QVERIFY2(!child->geometry().intersects(children[j]->geometry()),
                                 qPrintable(child->objectName() + QLatin1String(" over ") +
                                            children[j]->objectName()));
                if (qobject_cast<const QGroupBox*>(child) || child->objectName().contains('_'))
                    parents << const_cast<QWidget*>(child);
            }
        }
    }

    // Before its first Run a chart already names the stations and its axes.
    void chartBeforeFirstRun_data() { tabs(); }
    void chartBeforeFirstRun() {
        QFETCH(int, tab);
        const Window w(tab);
        const QCustomPlot* plot = w.chart();
        QCOMPARE(plot->graphCount(), 0);
        QStringList expected;
        for (const Station& s : w.engine.stations)
            expected << QLatin1String(s.label);
        QCOMPARE(QStringList(plot->xAxis->tickVectorLabels().toList()), expected);
        QCOMPARE(plot->yAxis->label(), QStringLiteral("Total Pressure, Pa"));
        QVERIFY(plot->yAxis2->visible());
        QCOMPARE(plot->yAxis2->label(), QStringLiteral("Total Temperature, K"));
        QCOMPARE(plot->xAxis->tickLabelFont().pointSizeF(), plot->font().pointSizeF());
    }

    void tickLabelsApart_data() { tabs(); }
    void tickLabelsApart() {
        QFETCH(int, tab);
        Window w(tab);
        verifyTickLabelsApart(*w.chart());
        if (QTest::currentTestFailed())
            return;
        BoxCloser closer;
        w.run()->click();
        QVERIFY2(closer.closed == 0, "the default inputs pass");
        QApplication::processEvents();
        verifyTickLabelsApart(*w.chart());
    }

    // A curve at the end of its range is drawn beside the axis line, not under it.
    void curvesClearOfTheFrame() {
        Window w(1);
        w.run()->click();
        const QCustomPlot* plot = w.chart();
        QCOMPARE(plot->graphCount(), 2);
        const QRect area = plot->axisRect()->rect();
        QVERIFY(plot->xAxis->offset() > 0);
        QVERIFY(plot->yAxis->offset() > 0);
        QVERIFY(plot->yAxis2->offset() > 0);
        // The lowest pressure lies on the area's bottom edge, the axis line
        // below it.
        const double lowest = plot->yAxis->coordToPixel(plot->yAxis->range().lower);
        QVERIFY(lowest >= area.bottom() - 1 && lowest <= area.top() + area.height());
    }

    // Tab from the first input reaches every input row by row, each switch
    // row where it stands, then Run and Clear; no result field is on the way.
    void keyboardPath_data() { tabs(); }
    void keyboardPath() {
        QFETCH(int, tab);
        Window w(tab);
        QVERIFY(QTest::qWaitForWindowActive(&w.main));

        struct Stop {
            QPoint at; // of the row in the page
            QWidget* row;
        };
        QVector<Stop> rows;
        for (const InputField& f : w.engine.inputs) {
            QWidget* row = w.input(f)->parentWidget();
            rows << Stop{row->mapTo(w.page, QPoint()), row};
        }
        for (const OptionRow* option : {&w.layout.inlet, &w.layout.nozzle}) {
            QWidget* row = w.find<QLabel>(QLatin1String(option->captionName))->parentWidget();
            rows << Stop{row->mapTo(w.page, QPoint()), row};
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Stop& a, const Stop& b) {
            return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });

        QWidget* first = rows.first().row->findChild<QLineEdit*>();
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), first, 2000);
        for (int i = 1; i < rows.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && focus->parentWidget() == rows[i].row,
                     qPrintable(QStringLiteral("stop %1: %2 instead of %3")
                                    .arg(i)
                                    .arg(focus ? focus->objectName() : QStringLiteral("nothing"),
                                         rows[i].row->objectName())));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.run());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.clear());

        for (const ResultField& f : w.engine.results)
            if (f.caption)
                QCOMPARE(w.result(f)->focusPolicy(), Qt::ClickFocus);
    }

    // Enter in any input runs the tab through its Run button, also where the
    // typed value is one its validator does not yet accept.
    void enterRuns_data() { tabs(); }
    void enterRuns() {
        QFETCH(int, tab);
        Window w(tab);
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        QSignalSpy runs(w.run(), &QPushButton::clicked);
        BoxCloser closer;
        for (const InputField& f : w.engine.inputs) {
            QLineEdit* field = w.input(f);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(runs.count(), 2 * int(w.engine.inputs.size()));
        QTest::keyClick(w.result(w.engine.results[0]), Qt::Key_Return);
        QCOMPARE(runs.count(), 2 * int(w.engine.inputs.size()));
    }

    void enterComputes() {
        Window w(0);
        QLineEdit* tg = w.input(w.engine.inputs[3]);
        QCOMPARE(tg->objectName(), QStringLiteral("lineEdit_Tg_tj"));
        QVERIFY(!tg->hasAcceptableInput()); // 1400 is above the validator's top
        QTest::keyClick(tg, Qt::Key_Return);
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("lineEdit_pk"))->text(),
                 QStringLiteral("621892"));
    }

    // A window smaller than the page scrolls; the page keeps its layout and
    // Run can be scrolled into view.
    void smallWindowScrolls_data() { tabs(); }
    void smallWindowScrolls() {
        QFETCH(int, tab);
        Window w(tab);
        const QRect runAt = w.run()->geometry();
        w.main.resize(900, 500);
        QApplication::processEvents();
        auto* area = w.find<QScrollArea>(QStringLiteral("scrollArea"));
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QCOMPARE(w.run()->geometry(), runAt);
        QVERIFY(w.page->height() >= runAt.bottom());
        area->ensureWidgetVisible(w.run());
        const QRect shown(w.run()->mapTo(area->viewport(), QPoint()), w.run()->size());
        QVERIFY(area->viewport()->rect().contains(shown));
    }

    // A window larger than the page gives the room to the charts: the station
    // chart and the T-s page grow by the page's extra width and height, the
    // result group with them; the results below move down and stay inside
    // it. Back at a small size everything is where it was designed.
    void chartsGrowWithTheWindow_data() { tabs(); }
    void chartsGrowWithTheWindow() {
        QFETCH(int, tab);
        Window w(tab);
        const auto designed = [](const Rect& r) { return QRect(r.x, r.y, r.w, r.h); };
        auto* group = w.find<QGroupBox>(QLatin1String(w.layout.resultGroup));
        const QString chartName = QLatin1String(w.layout.chartName);
        w.main.resize(900, 500);
        QApplication::processEvents();
        QCOMPARE(w.chart()->geometry(), designed(w.layout.chartGeometry));
        const QSize least = w.page->size();
        w.main.resize(2000, 1400);
        QApplication::processEvents();
        const QSize grown = w.page->size() - least;
        const QSize extra = w.chart()->size() - designed(w.layout.chartGeometry).size();
        // All the room but a few pixels of the tab frame goes to the chart.
        QVERIFY(grown.width() > 200 && grown.height() > 200);
        QVERIFY(extra.width() > grown.width() - 10 && extra.width() <= grown.width());
        QVERIFY(extra.height() > grown.height() - 10 && extra.height() <= grown.height());
        QCOMPARE(w.chart()->pos(), designed(w.layout.chartGeometry).topLeft());
        QCOMPARE(
            group->geometry(),
            designed(w.layout.resultGroupGeometry).adjusted(0, 0, extra.width(), extra.height()));
        const int chartBottom = group->y() + w.chart()->geometry().bottom();
        for (const ResultField& f : w.engine.results) {
            QLineEdit* field = w.result(f);
            if (!f.caption || !field)
                continue;
            const QRect row(field->parentWidget()->mapTo(w.page, QPoint()),
                            field->parentWidget()->size());
            QVERIFY2(group->geometry().contains(row) && row.top() > chartBottom, f.stem);
        }
        w.find<QToolButton>(chartName + QStringLiteral("_tsPage"))->click();
        QApplication::processEvents();
        auto* ts = w.find<QCustomPlot>(chartName + QStringLiteral("_ts"));
        QVERIFY(ts && ts->isVisible());
        QCOMPARE(ts->geometry(), w.chart()->geometry());

        w.main.resize(900, 500);
        QApplication::processEvents();
        QCOMPARE(ts->geometry(), designed(w.layout.chartGeometry));
        QCOMPARE(group->geometry(), designed(w.layout.resultGroupGeometry));
    }

    // The pictures are reduced smoothly: thin dark lines and lettering turn
    // grey rather than vanishing between sampled pixels.
    void picturesSmooth_data() { tabs(); }
    void picturesSmooth() {
        QFETCH(int, tab);
        const Window w(tab);
        auto* label = w.find<QLabel>(QLatin1String(w.layout.pictureName));
        const QImage original(QLatin1String(w.engine.picture));
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int height = qRound(450.0 * original.height() / original.width());
        const QImage smooth =
            original.scaled(450, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Find the image in the label (it sits at the text margin), then
        // compare it with the smooth reduction.
        const QImage coarse = original.scaled(450, height);
        const auto difference = [&](const QImage& reference, QPoint at) {
            double sum = 0;
            for (int y = 0; y < height && y + at.y() < shown.height(); ++y)
                for (int x = 0; x < 450 && x + at.x() < shown.width(); ++x) {
                    const QColor a = shown.pixelColor(x + at.x(), y + at.y());
                    const QColor b = reference.pixelColor(x, y);
                    sum += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                           std::abs(a.blue() - b.blue());
                }
            return sum;
        };
        QPoint best;
        double bestSmooth = -1;
        for (int y = 0; y <= qMax(0, shown.height() - height); ++y)
            for (int x = 0; x <= qMax(0, shown.width() - 450); ++x) {
                const double d = difference(smooth, QPoint(x, y));
                if (bestSmooth < 0 || d < bestSmooth) {
                    bestSmooth = d;
                    best = QPoint(x, y);
                }
            }
        QVERIFY2(
            bestSmooth < difference(coarse, best) / 2,
            qPrintable(
                QStringLiteral("%1 against %2").arg(bestSmooth).arg(difference(coarse, best))));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
