#include "gui/ui_mainwindow.h"

#include "cycle/registry.h"
#include "gui/chartpages.h"
#include "gui/stationchart.h"
#include "gui/windowtr.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <future>
#include <vector>

// The address has its one default in CMakeLists.txt.
#ifndef PYRMOX_SUPPORT_URL
#error "PYRMOX_SUPPORT_URL is set by the build"
#endif

// Greek letters stay Unicode characters in the caption's own font, which
// every desktop font covers.
QString richCaption(const QString& caption) {
    QString symbol = caption, subscript, unit;
    const int comma = symbol.lastIndexOf(QLatin1String(", "));
    if (comma >= 0) {
        unit = symbol.mid(comma + 2);
        symbol.truncate(comma);
    }
    const int underscore = symbol.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        subscript = symbol.mid(underscore + 1);
        symbol.truncate(underscore);
    }
    QString html = QStringLiteral("<html><head/><body><p>") + symbol.toHtmlEscaped();
    if (!subscript.isEmpty())
        html += QStringLiteral("<span style=\" vertical-align:sub;\">%1</span>")
                    .arg(subscript.toHtmlEscaped());
    if (!unit.isEmpty())
        html += QStringLiteral(", <span style=\" font-style:italic;\">%1</span>")
                    .arg(unit.toHtmlEscaped());
    return html + QStringLiteral("</p></body></html>");
}

namespace {

QRect rect(const Rect& r) {
    return QRect(r.x, r.y, r.w, r.h);
}

constexpr int rowHeight = 29, rowWidth = 131;
constexpr int pictureWidth = 450; // pixels, whatever the image's own size
constexpr int inputColumns[] = {30, 200, 370};
constexpr int resultColumns[] = {20, 170, 320, 470};

// The altitude and Mach-number rows are wider and keep their own places.
QRect inputRowRect(const char* stem, int column, int y) {
    if (qstrcmp(stem, "H") == 0)
        return QRect(40, y, 182, rowHeight);
    if (qstrcmp(stem, "Mp") == 0)
        return QRect(270, y, 211, rowHeight);
    return QRect(inputColumns[column], y, rowWidth, rowHeight);
}

struct Row {
    QLabel* caption;
    QLineEdit* field;
};

// A caption and its line edit side by side in a small container.
Row makeRow(QWidget* parent, const QString& fieldName, const QString& captionName,
            const QRect& geometry) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("row_") + fieldName.mid(int(qstrlen("lineEdit_"))));
    box->setGeometry(geometry);
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(box);
    caption->setObjectName(captionName);
    caption->setTextFormat(Qt::RichText);
    layout->addWidget(caption);
    auto* field = new QLineEdit(box);
    field->setObjectName(fieldName);
    field->setAlignment(Qt::AlignCenter);
    layout->addWidget(field);
    return {caption, field};
}

template <class Field> int indexOfStem(const Rows<Field>& fields, const char* stem) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (qstrcmp(fields[i].stem, stem) == 0)
            return int(i);
    return -1;
}

QRadioButton* makeSwitch(QWidget* parent, QHBoxLayout* layout, const Switch& sw, bool checked) {
    if (!sw.name)
        return nullptr;
    auto* button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(sw.name));
    button->setChecked(checked);
    layout->addWidget(button);
    return button;
}

QLabel* makeOptionRow(QWidget* group, const OptionRow& row, QRadioButton* (&buttons)[2]) {
    if (!row.captionName)
        return nullptr;
    auto* box = new QWidget(group);
    box->setObjectName(QLatin1String(row.captionName) + QStringLiteral("_row"));
    box->setGeometry(rect(row.geometry));
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(box);
    caption->setObjectName(QLatin1String(row.captionName));
    layout->addWidget(caption);
    buttons[0] = makeSwitch(box, layout, row.buttons[0], true);
    buttons[1] = makeSwitch(box, layout, row.buttons[1], false);
    return caption;
}

// Runs a tab when Enter is pressed in one of its input fields, by clicking its
// Run button. The fields' validators let a value such as 1400 be typed that
// they do not accept as final, so returnPressed alone would miss it. A held
// Enter runs once: its repeats close the Run's message boxes one after
// another, and those left over once the last box is gone must not run again.
class RunOnEnter : public QObject {
    Q_OBJECT

public:
    explicit RunOnEnter(QPushButton* run)
        : QObject(run)
        , run(run) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & ~Qt::KeypadModifier)) {
                if (!key->isAutoRepeat())
                    run->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* run;
};

// Draws a picture label's image smoothly reduced to the width that its rich
// text gives it: the text engine itself scales without filtering, which breaks
// up thin lines and lettering. The label keeps its text; its document gets the
// reduced image under the same name, at the screen's pixel ratio.
void smoothPicture(QLabel* picture, const QString& image, int width, const QImage& original) {
    auto* document = picture->findChild<QTextDocument*>();
    if (!document || original.isNull())
        return;
    const qreal ratio = qMax<qreal>(1, qApp->devicePixelRatio());
    const int height = qRound(qreal(width) * original.height() / original.width());
    QImage reduced = original.scaled(QSize(qRound(width * ratio), qRound(height * ratio)),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(ratio);
    // The text engine names a resource path ":/x.png" either way.
    const QPixmap pixmap = QPixmap::fromImage(reduced);
    for (const QString& name : {image, QStringLiteral("qrc") + image})
        document->addResource(QTextDocument::ImageResource, QUrl(name), pixmap);
}

// Smooths a picture the first time its label is shown: decoding a picture
// takes longer than building the rest of its tab, and a tab never opened
// needs none. The picture of the tab shown first is decoded on a thread of
// its own while the window is being built.
class SmoothOnShow : public QObject {
public:
    SmoothOnShow(QLabel* picture, const QString& image, int width, bool shownFirst)
        : QObject(picture)
        , image(image)
        , width(width) {
        picture->installEventFilter(this);
        if (shownFirst)
            decoded = std::async(std::launch::async, [image] { return QImage(image); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            smoothPicture(static_cast<QLabel*>(watched), image, width,
                          decoded.valid() ? decoded.get() : QImage(image));
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString image;
    int width;
    std::future<QImage> decoded; // waited for when the window goes unshown
};

// One stop of a tab's keyboard path, ordered as it stands on screen.
struct FocusStop {
    int y, x;
    QWidget* widget;
};

QPushButton* makeButton(QWidget* page, const Button& b) {
    auto* button = new QPushButton(page);
    button->setObjectName(QLatin1String(b.name));
    button->setGeometry(b.x, b.y, 80, 25);
    return button;
}

void setupKeyboard(EngineTabWidgets& w);

} // namespace

Ui_MainWindow::Ui_MainWindow() = default;
Ui_MainWindow::~Ui_MainWindow() = default;

void Ui_MainWindow::setupUi(QMainWindow* MainWindow) {
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(1222, 827);

    const auto action = [MainWindow](const char* name, const char* icon) {
        auto* a = new QAction(MainWindow);
        a->setObjectName(QLatin1String(name));
        if (icon)
            a->setIcon(QIcon(QLatin1String(icon)));
        return a;
    };
    actionNew = action("actionNew", ":/new.png");
    actionOpen = action("actionOpen", ":/open.png");
    actionSave = action("actionSave", ":/save.png");
    actionSave_as = action("actionSave_as", ":/saveas.png");
    actionPrint = action("actionPrint", ":/print.png");
    actionExit = action("actionExit", ":/exit.png");
    actionHelp = action("actionHelp", nullptr);
    actionAbout = action("actionAbout", nullptr);

    centralWidget = new QWidget(MainWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    verticalLayout = new QVBoxLayout(centralWidget);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // On a screen smaller than the pages (a laptop, a scaled-up desktop) the
    // tabs scroll instead of losing their lower part.
    scrollArea = new QScrollArea(centralWidget);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    jet_engine = new QTabWidget(scrollArea);
    jet_engine->setObjectName(QStringLiteral("jet_engine"));
    // The tabs place their widgets at fixed pixel positions, sized for an
    // 8-point text.
    QFont pageFont = jet_engine->font();
    pageFont.setPointSize(8);
    jet_engine->setFont(pageFont);
    for (const Engine* engine : engines()) {
        const TabLayout* layout = tabLayoutOf(*engine);
        if (!layout) {
            generatedLayouts.push_back(std::make_unique<GeneratedTabLayout>(*engine));
            layout = &generatedLayouts.back()->layout();
        }
        tabs.push_back(buildEngineTab(*engine, *layout));
        jet_engine->addTab(tabs.back().page, QString());
    }
    scrollArea->setWidget(jet_engine);
    verticalLayout->addWidget(scrollArea);
    MainWindow->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(MainWindow);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setGeometry(QRect(0, 0, 1222, 21));
    menuFile = new QMenu(menuBar);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuHelp = new QMenu(menuBar);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    menuAbout = new QMenu(menuBar);
    menuAbout->setObjectName(QStringLiteral("menuAbout"));
    MainWindow->setMenuBar(menuBar);
    statusBar = new QStatusBar(MainWindow);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    MainWindow->setStatusBar(statusBar);
    toolBar = new QToolBar(MainWindow);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    MainWindow->addToolBar(Qt::TopToolBarArea, toolBar);

    menuBar->addAction(menuFile->menuAction());
    menuBar->addAction(menuHelp->menuAction());
    menuBar->addAction(menuAbout->menuAction());
    menuFile->addAction(actionNew);
    menuFile->addAction(actionOpen);
    menuFile->addAction(actionSave);
    menuFile->addAction(actionSave_as);
    menuFile->addAction(actionPrint);
    menuFile->addSeparator();
    menuFile->addAction(actionExit);
    menuHelp->addAction(actionHelp);
    menuAbout->addAction(actionAbout);
    for (QAction* a : {actionNew, actionOpen, actionSave, actionSave_as, actionPrint, actionExit})
        toolBar->addAction(a);

    retranslateUi(MainWindow);
    jet_engine->setCurrentIndex(0);
}

EngineTabWidgets buildEngineTab(const Engine& engine, const TabLayout& layout) {
    EngineTabWidgets w;
    w.engine = &engine;
    w.layout = &layout;
    const TabLayout& t = layout;
    const QString inputSuffix = QLatin1String(t.inputSuffix);
    const QString resultSuffix = QLatin1String(t.resultSuffix);

    w.page = new QWidget();
    w.page->setObjectName(QLatin1String(t.page));
    w.inputGroup = new QGroupBox(w.page);
    w.inputGroup->setObjectName(QLatin1String(t.inputGroup));
    w.inputGroup->setGeometry(rect(t.inputGroupGeometry));
    w.picture = new QLabel(w.inputGroup);
    w.picture->setObjectName(QLatin1String(t.pictureName));
    w.picture->setGeometry(rect(t.pictureGeometry));
    w.picture->setTextFormat(Qt::RichText);

    // Input rows, line by line; each line's columns from left to right.
    w.inputCaptions.resize(int(engine.inputs.size()));
    w.inputs.resize(int(engine.inputs.size()));
    const auto addInput = [&](int i, const QRect& geometry) {
        const char* stem = engine.inputs[std::size_t(i)].stem;
        const Row row = makeRow(
            w.inputGroup, QStringLiteral("lineEdit_%1%2").arg(QLatin1String(stem), inputSuffix),
            QStringLiteral("label_%1%2").arg(QLatin1String(stem), resultSuffix), geometry);
        w.inputCaptions[i] = row.caption;
        w.inputs[i] = row.field;
    };
    for (const RowLine& line : t.inputRows)
        for (int c = 0; c < 3; ++c) {
            const int i = line.stems[c] ? indexOfStem(engine.inputs, line.stems[c]) : -1;
            if (i >= 0)
                addInput(i, inputRowRect(line.stems[c], c, line.y));
        }
    for (int i = 0; i < w.inputs.size(); ++i) // never leave a field unbuilt
        if (!w.inputs[i])
            addInput(i, QRect(0, 0, rowWidth, rowHeight));

    w.inletCaption = makeOptionRow(w.inputGroup, t.inlet, w.inletButtons);
    w.nozzleCaption = makeOptionRow(w.inputGroup, t.nozzle, w.nozzleButtons);

    w.resultGroup = new QGroupBox(w.page);
    w.resultGroup->setObjectName(QLatin1String(t.resultGroup));
    w.resultGroup->setGeometry(rect(t.resultGroupGeometry));
    w.chart = new QCustomPlot(w.resultGroup);
    w.chart->setObjectName(QLatin1String(t.chartName));
    w.chart->setGeometry(rect(t.chartGeometry));
    w.chartPages = new ChartPages(w.chart, engine);

    w.resultCaptions.resize(int(engine.results.size()));
    w.results.resize(int(engine.results.size()));
    const auto addResult = [&](int i, QPoint at) {
        const ResultField& f = engine.results[std::size_t(i)];
        if (!f.caption) { // written into an input field of the same stem
            const int input = indexOfStem(engine.inputs, f.stem);
            w.results[i] = input >= 0 ? w.inputs[input] : nullptr;
            return;
        }
        QWidget* parent = w.resultGroup;
        if (t.pageChildRow && qstrcmp(t.pageChildRow, f.stem) == 0) {
            parent = w.page; // stands in the result group, belongs to the page
            at += w.resultGroup->pos();
        }
        const QString stem = QLatin1String(f.stem);
        const Row row = makeRow(parent, QStringLiteral("lineEdit_%1%2").arg(stem, resultSuffix),
                                QStringLiteral("label_%1%2").arg(stem, resultSuffix),
                                QRect(at, QSize(rowWidth, rowHeight)));
        if (f.maxLength > 0)
            row.field->setMaxLength(f.maxLength);
        // A result is the Run's, not the user's: selectable and copyable only.
        row.field->setReadOnly(true);
        w.resultCaptions[i] = row.caption;
        w.results[i] = row.field;
    };
    for (const RowLine& line : t.resultRows)
        for (int c = 0; c < 4; ++c) {
            const int i = line.stems[c] ? indexOfStem(engine.results, line.stems[c]) : -1;
            if (i >= 0)
                addResult(i, QPoint(resultColumns[c], line.y));
        }
    for (int i = 0; i < w.results.size(); ++i)
        if (!w.results[i]) // not on a row line: a field of its own, or an input's
            addResult(i, QPoint(0, 0));

    w.link = new QLabel(w.resultGroup);
    w.link->setObjectName(QLatin1String(t.linkName));
    w.link->setGeometry(rect(t.linkGeometry));
    w.link->setTextFormat(Qt::RichText);
    w.link->setOpenExternalLinks(true);
    w.link->setTextInteractionFlags(Qt::TextBrowserInteraction);

    w.run = makeButton(w.page, t.run);
    w.clear = makeButton(w.page, t.clear);

    // The page asks for the room its widgets take, so that a smaller window
    // scrolls it rather than cuts it.
    const QRect used = w.page->childrenRect();
    w.page->setMinimumSize(used.right() + 1, used.bottom() + 1);

    setupKeyboard(w);
    return w;
}

// Tab walks the inputs row by row as they stand on screen, the switches where
// their rows are, then Run and Clear. Results take focus only from the mouse,
// for selecting and copying; Enter in an input runs the tab.
namespace {

void setupKeyboard(EngineTabWidgets& w) {
    const Engine& engine = *w.engine;
    const TabLayout& layout = *w.layout;
    for (int i = 0; i < w.results.size(); ++i)
        if (w.results[i] && engine.results[std::size_t(i)].caption)
            w.results[i]->setFocusPolicy(Qt::ClickFocus);

    auto* runOnEnter = new RunOnEnter(w.run);
    std::vector<FocusStop> stops;
    for (QLineEdit* input : w.inputs) {
        input->installEventFilter(runOnEnter);
        const QRect row = input->parentWidget()->geometry();
        stops.push_back({row.y(), row.x(), input});
    }
    for (const OptionRow* option : {&layout.inlet, &layout.nozzle})
        for (QRadioButton* button : option == &layout.inlet ? w.inletButtons : w.nozzleButtons)
            if (button)
                stops.push_back({option->geometry.y, option->geometry.x, button});
    std::stable_sort(stops.begin(), stops.end(), [](const FocusStop& a, const FocusStop& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    stops.push_back({0, 0, w.run});
    stops.push_back({0, 0, w.clear});
    stops.push_back({0, 0, w.link});
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].widget, stops[i].widget);
}

} // namespace

void Ui_MainWindow::retranslateUi(QMainWindow* MainWindow) {
    MainWindow->setWindowTitle(windowTr("Korvane (Pyrmox)"));
    const auto texts = [](QAction* a, const char* text, const char* shortcut) {
        a->setText(windowTr(text));
        a->setShortcut(QKeySequence(windowTr(shortcut)));
    };
    texts(actionNew, "&New", "Ctrl+N");
    texts(actionOpen, "&Open", "Ctrl+O");
    texts(actionSave, "&Save", "Ctrl+S");
    texts(actionSave_as, "Sa&ve as", "Ctrl+V");
    texts(actionPrint, "&Print", "Ctrl+P");
    texts(actionExit, "&Exit", "Ctrl+E");
    texts(actionHelp, "&Help", "Ctrl+H");
    actionHelp->setToolTip(windowTr("&Help"));
    texts(actionAbout, "&About", "Ctrl+A");

    jet_engine->setToolTip(windowTr("turbojet"));
    for (int i = 0; i < int(tabs.size()); ++i) {
        retranslateTab(tabs[std::size_t(i)]);
        jet_engine->setTabText(i, windowTr(tabs[std::size_t(i)].engine->title));
        jet_engine->setTabToolTip(i, windowTr(tabs[std::size_t(i)].engine->description));
    }

    menuFile->setTitle(windowTr("&File"));
    menuHelp->setTitle(windowTr("&Help"));
    menuAbout->setTitle(windowTr("&About"));
    toolBar->setWindowTitle(windowTr("toolBar"));
}

void showSupportLink(QLabel* link, const QString& url) {
    link->setText(QStringLiteral("<html><head/><body><p><a href=\"%1\"><span style=\" "
                                 "text-decoration: underline; color:#0000ff;\">%2</span></a>"
                                 "</p></body></html>")
                      .arg(url.toHtmlEscaped(), windowTr("Support project").toHtmlEscaped()));
    link->setHidden(url.isEmpty());
}

void showTabCaptions(const EngineTabWidgets& w, UnitSystem units) {
    const Engine& engine = *w.engine;
    for (int i = 0; i < w.inputs.size(); ++i) {
        const InputField& f = engine.inputs[std::size_t(i)];
        w.inputCaptions[i]->setText(
            richCaption(captionInUnits(windowTr(f.caption), f.quantity, units)));
    }
    for (int i = 0; i < w.results.size(); ++i) {
        const ResultField& f = engine.results[std::size_t(i)];
        if (w.resultCaptions[i])
            w.resultCaptions[i]->setText(
                richCaption(captionInUnits(windowTr(f.caption), f.quantity, units)));
    }
}

void retranslateTab(EngineTabWidgets& w) {
    const Engine& engine = *w.engine;
    const TabLayout& layout = *w.layout;
    w.inputGroup->setTitle(windowTr("Input data"));
    w.resultGroup->setTitle(windowTr("Result"));
    w.picture->setText(
        QStringLiteral("<html><head/><body><p><img src=\"%1\" width=\"%2\"/></p></body></html>")
            .arg(QLatin1String(engine.picture))
            .arg(pictureWidth));
    const QString image = QLatin1String(engine.picture);
    if (w.picture->isVisible()) {
        smoothPicture(w.picture, image, pictureWidth, QImage(image));
    } else {
        const auto* stack = qobject_cast<QStackedWidget*>(w.page->parentWidget());
        new SmoothOnShow(w.picture, image, pictureWidth, stack && stack->currentWidget() == w.page);
    }

    for (int i = 0; i < w.inputs.size(); ++i) {
        const InputField& f = engine.inputs[std::size_t(i)];
        w.inputCaptions[i]->setToolTip(windowTr(f.tooltip));
        w.inputs[i]->setText(windowTr(f.defaultText));
    }
    for (int i = 0; i < w.results.size(); ++i) {
        const ResultField& f = engine.results[std::size_t(i)];
        if (w.resultCaptions[i])
            w.resultCaptions[i]->setToolTip(windowTr(f.tooltip));
    }
    showTabCaptions(w, UnitSystem::si);

    if (w.inletCaption) {
        w.inletCaption->setText(windowTr("Inlet type"));
        w.inletCaption->setToolTip(windowTr("inlet type"));
    }
    if (w.nozzleCaption) {
        w.nozzleCaption->setText(windowTr("Nozzle type"));
        w.nozzleCaption->setToolTip(windowTr("nozzle type"));
    }
    for (int b = 0; b < 2; ++b) {
        if (w.inletButtons[b])
            w.inletButtons[b]->setText(windowTr(layout.inlet.buttons[b].text));
        if (w.nozzleButtons[b])
            w.nozzleButtons[b]->setText(windowTr(layout.nozzle.buttons[b].text));
    }

    showSupportLink(w.link, QStringLiteral(PYRMOX_SUPPORT_URL));

    QVector<QString> stations;
    for (const Station& station : engine.stations)
        stations << windowTr(station.label);
    labelStationChart(w.chart, stations);

    w.run->setText(windowTr(layout.run.text));
    w.run->setToolTip(windowTr("run calculation"));
    w.run->setShortcut(QKeySequence(windowTr(layout.run.shortcut)));
    w.clear->setText(windowTr(layout.clear.text));
    w.clear->setToolTip(windowTr("clear input data"));
    w.clear->setShortcut(QKeySequence(windowTr(layout.clear.shortcut)));
}
#include "ui_mainwindow.moc"
