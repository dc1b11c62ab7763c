/*
 * Checks the shipped help pages against the program: where the pages are found, that their links
 * and pictures resolve, that the engine, CSV and message pages repeat the captions, units,
 * defaults, ranges and messages the code defines, and how the help window and About box behave.
 * The helpers in the anonymous namespace read pages from the source tree, pull cell texts out of
 * tables parsed by QTextDocument, and format captions the way the pages print them. The TestHelp
 * slots compare those results with engines(), findHelpIndex and the main window. Tests that open
 * windows first switch into the source directory with WorkingDir, and the old directory comes back
 * when the test returns.
 */
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "gui/helpwindow.h"
#include "inputcheck.h"
#include "mainwindow.h"
#include "outputs/csvtable.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// Root of the help pages in the source tree. Every content check reads its pages here, and the
// window tests expect the browser to show pages from here.
const QString sourcePages = QStringLiteral(PYRMOX_SOURCE_DIR "/help");

// Makes dir the working directory for as long as it lives.
class WorkingDir {
public:
    // Saves the current directory before switching, so the destructor can restore it even when a
    // QVERIFY returns early from the test.
    explicit WorkingDir(const QString& dir)
        : previous(QDir::currentPath()) {
        QDir::setCurrent(dir);
    }
    ~WorkingDir() { QDir::setCurrent(previous); }

private:
    // Working directory at construction, restored by the destructor.
    QString previous;
};

// Returns file names only, sorted by name, so two listings of the same set compare equal in
// QCOMPARE. A missing directory gives an empty list.
QStringList pageNames(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    return names;
}

// Returns an empty string when the file cannot be opened. Callers treat that as a missing page.
QString readPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Creates dir and a minimal index.htm in it, which is enough for findHelpIndex to count the
// directory as a hit. A QVERIFY inside this void helper returns only from the helper, so the
// failure is recorded but the caller carries on.
void writeIndex(const QString& dir) {
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/index.htm"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>index</p></body></html>");
}

// The same pages, byte for byte, as in the source tree.
void compareWithSourcePages(const QString& dir) {
    // Compares the file names first, so a page missing from the copy, or an extra one, fails
    // before any content is compared.
    QCOMPARE(pageNames(dir), pageNames(sourcePages));
    for (const QString& name : pageNames(sourcePages)) {
        // Each pair is read whole and compared byte for byte. The file name is the failure
        // message, so the differing page is named.
        QFile copy(dir + QLatin1Char('/') + name), page(sourcePages + QLatin1Char('/') + name);
        QVERIFY(copy.open(QIODevice::ReadOnly) && page.open(QIODevice::ReadOnly));
        QVERIFY2(copy.readAll() == page.readAll(), qPrintable(name));
    }
}

// Finds the browser by object name and returns null if no child has that name.
QTextBrowser* browserOf(const HelpWindow& help) {
    return help.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
}

// Same lookup by object name for the window's buttons. The result is null if the name is unknown.
QPushButton* button(const HelpWindow& help, const char* name) {
    return help.findChild<QPushButton*>(QLatin1String(name));
}

// Cell texts of every table of a page whose first header cell is heading.
QList<QStringList> tableRows(const QTextDocument& page, const QString& heading) {
    // Only the root frame's direct child frames are walked, so tables nested inside other frames
    // or cells are not seen. The header row is skipped. Each later row becomes one list with one
    // entry per column, and the rows of all matching tables are appended in document order.
    QList<QStringList> rows;
    QTextFrame* root = page.rootFrame();
    for (QTextFrame* frame : root->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->rows() == 0)
            continue;
        // Selects from the cell's first to its last cursor position and simplifies the whitespace,
        // so line breaks and runs of spaces inside a cell compare as one space.
        const auto text = [table](int r, int c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cursor.selectedText().simplified();
        };
        // A table whose top-left cell is not the heading belongs to another section and is
        // skipped.
        if (text(0, 0) != heading)
            continue;
        for (int r = 1; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c)
                row << text(r, c);
            rows << row;
        }
    }
    return rows;
}

// A caption as the pages write it: the symbol without its subscript mark, and
// the unit, "–" for none.
QPair<QString, QString> symbolAndUnit(const char* caption) {
    // Example: "p_3, kPa" gives the symbol "p3" and the unit "kPa". A caption without ", " is all
    // symbol, and its unit is the dash.
    const QString text = QString::fromUtf8(caption);
    // Splits at the first comma followed by a space. Any later ", " stays in the unit.
    const int comma = text.indexOf(QStringLiteral(", "));
    QString symbol = comma < 0 ? text : text.left(comma);
    // Every underscore is removed, not only the first.
    symbol.remove(QLatin1Char('_'));
    return {symbol.simplified(), comma < 0 ? QStringLiteral("–") : text.mid(comma + 2)};
}

// helpPage is read as Latin-1 and used as a file name relative to the help directory.
QString pageOf(const Engine& engine) {
    return QString::fromLatin1(engine.helpPage);
}

} // namespace

// Each private slot is one test. A slot with a _data partner runs once for each row the partner
// adds, and it reads that row's columns by name with QFETCH.
class TestHelp : public QObject {
    Q_OBJECT

private slots:
    // The first of the three places that has the pages wins.
    void lookupOrder_data() {
        QTest::addColumn<bool>("inWorkingDir");
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        // Expected paths are relative to the temporary root. An empty one means no index is found
        // in any of the three places.
        QTest::newRow("all three") << true << true << true << "cwd/help";
        QTest::newRow("beside program and installed") << false << true << true << "bin/help";
        QTest::newRow("installed only") << false << false << true << "share/pyrmox/help";
        QTest::newRow("working dir only") << true << false << false << "cwd/help";
        QTest::newRow("nowhere") << false << false << false << "";
    }
    void lookupOrder() {
        QFETCH(bool, inWorkingDir);
        QFETCH(bool, besideProgram);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        // All three candidate places sit under one temporary root, which is removed when root goes
        // out of scope. cwd and bin always exist, so in each case only the presence of
        // help/index.htm decides the result.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString cwd = root.filePath(QStringLiteral("cwd"));
        const QString bin = root.filePath(QStringLiteral("bin"));
        const QString share = root.filePath(QStringLiteral("share/pyrmox/help"));
        QDir().mkpath(cwd);
        QDir().mkpath(bin);
        if (inWorkingDir)
            writeIndex(cwd + QStringLiteral("/help"));
        if (besideProgram)
            writeIndex(bin + QStringLiteral("/help"));
        if (installed)
            writeIndex(share);

        // findHelpIndex is given the places in order: working directory, program directory,
        // installed directory. It returns the full path of index.htm, or an empty string when no
        // place has one.
        const QString found = findHelpIndex(cwd, bin, share);
        QCOMPARE(found, expected.isEmpty() ? QString() : root.filePath(expected + "/index.htm"));
    }

    // Started from a directory without pages, the program finds the copy
    // that the build put beside it.
    void foundFromAnotherDirectory() {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // The fresh temporary directory holds no pages, so the expected hit is the help
        // subdirectory of the build's program directory. That copy must then match the source
        // pages byte for byte.
        const QString programDir = QStringLiteral(PYRMOX_PROGRAM_DIR);
        QCOMPARE(findHelpIndex(elsewhere.path(), programDir, installedHelpDir(programDir)),
                 QDir(programDir).filePath(QStringLiteral("help/index.htm")));
        compareWithSourcePages(programDir + QStringLiteral("/help"));
    }

    // An installed copy in any prefix finds its pages from its own directory.
    void foundInInstalledCopy() {
        QTemporaryDir prefix, elsewhere;
        QVERIFY(prefix.isValid() && elsewhere.isValid());
        // Installs the build tree into a fresh prefix. Merged channels let the failure message
        // show both normal and error output. The wait is bounded at two minutes.
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(PYRMOX_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(PYRMOX_BUILD_DIR),
                       QStringLiteral("--prefix"), prefix.path()});
        QVERIFY2(install.waitForFinished(120000), "cmake --install did not finish");
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());

        // The installed program has no help beside it, so the lookup must fall through to
        // installedHelpDir(bin) under the data directory.
        const QString bin = prefix.filePath(QStringLiteral(PYRMOX_INSTALL_BINDIR));
        QVERIFY(QFileInfo(bin + QStringLiteral("/pyrmox")).isExecutable());
        QVERIFY(!QFileInfo::exists(bin + QStringLiteral("/help")));
        const QString index = findHelpIndex(elsewhere.path(), bin, installedHelpDir(bin));
        QCOMPARE(index,
                 prefix.filePath(QStringLiteral(PYRMOX_INSTALL_DATADIR "/pyrmox/help/index.htm")));
        // The pages are compared in whichever directory held the index.
        compareWithSourcePages(QFileInfo(index).absolutePath());
    }

    // Every link and picture of every page is there: another page, a place in
    // a page, or a picture of the program's resources or beside the pages.
    // No scripts, nothing from the network, and no page that cannot be reached.
    void everyLinkResolves() {
        const QDir dir(sourcePages);
        const QStringList pages = dir.entryList({QStringLiteral("*.htm")}, QDir::Files);
        QVERIFY(pages.contains(QStringLiteral("index.htm")));
        // Captures the attribute name and its value. Only double-quoted href and src values are
        // seen. anchor collects the name and id targets used in the fragment checks.
        const QRegularExpression reference(QStringLiteral("(href|src)\\s*=\\s*\"([^\"]*)\""));
        const QRegularExpression anchor(QStringLiteral("(?:name|id)\\s*=\\s*\"([^\"]*)\""));
        QTextBrowser browser;
        // index.htm counts as reached from the start because the help opens there. Every other
        // page must be the target of some href.
        QSet<QString> reached{QStringLiteral("index.htm")};
        int links = 0;
        for (const QString& page : pages) {
            const QString html = readPage(dir.filePath(page));
            QVERIFY2(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive),
                     qPrintable(page));
            // Setting the source gives the browser a base URL, so loadResource below resolves
            // relative picture paths against this page's directory.
            browser.setSource(QUrl::fromLocalFile(dir.filePath(page)));
            for (auto m = reference.globalMatch(html); m.hasNext();) {
                const auto match = m.next();
                const QUrl url(match.captured(2));
                const QString where = page + QStringLiteral(": ") + match.captured(2);
                ++links;
                // A qrc URL must name a compiled-in resource, looked up as ':' followed by the
                // path.
                if (url.scheme() == QLatin1String("qrc")) {
                    QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()), qPrintable(where));
                } else {
                    // Anything else must be a relative path with no scheme and no leading slash.
                    // This rules out network links and absolute file paths.
                    QVERIFY2(url.isRelative() && !url.path().startsWith(QLatin1Char('/')),
                             qPrintable(where));
                    // An empty path, as in "#part", points into the same page.
                    const QString target = url.path().isEmpty() ? page : url.path();
                    QVERIFY2(dir.exists(target), qPrintable(where));
                    // The fragment must equal some name or id value found in the target page's raw
                    // HTML.
                    if (url.hasFragment()) {
                        QStringList names;
                        const QString targetHtml = readPage(dir.filePath(target));
                        for (auto a = anchor.globalMatch(targetHtml); a.hasNext();)
                            names << a.next().captured(1);
                        QVERIFY2(names.contains(url.fragment()), qPrintable(where));
                    }
                    // Only an href counts as reaching a page. A picture's src does not.
                    if (match.captured(1) == QLatin1String("href"))
                        reached.insert(target);
                }
                // The browser itself can load pictures.
                if (match.captured(1) == QLatin1String("src")) {
                    const QVariant image = browser.loadResource(QTextDocument::ImageResource, url);
                    QVERIFY2(image.isValid() && !image.isNull(), qPrintable(where));
                }
            }
        }
        // Fails if the pattern matched nothing at all, which would make every check above pass
        // vacuously.
        QVERIFY(links > 0);
        for (const QString& page : pages)
            QVERIFY2(reached.contains(page), qPrintable(page + " is linked from no page"));
    }

    // Each engine page lists the tab's inputs with the names, defaults and
    // accepted ranges that the program uses, and its results as on the tab.
    void enginePagesMatchTheProgram_data() {
        // One row per engine, named by its engineType, carrying its index into engines().
        QTest::addColumn<int>("tab");
        for (int t = 0; t < int(engines().size()); ++t)
            QTest::newRow(engines()[std::size_t(t)]->engineType) << t;
    }
    void enginePagesMatchTheProgram() {
        QFETCH(int, tab);
        const Engine& engine = *engines()[std::size_t(tab)];
        QTextDocument page;
        // The page name comes from the engine. An empty read means the file is missing or
        // unreadable.
        const QString html = readPage(QDir(sourcePages).filePath(pageOf(engine)));
        QVERIFY2(!html.isEmpty(), qPrintable(pageOf(engine)));
        page.setHtml(html);

        // Input rows must follow the order of engine.inputs. The columns are symbol, tooltip text,
        // unit, default, range, and a sixth column that must not be empty.
        const QList<QStringList> inputs = tableRows(page, QStringLiteral("Input"));
        QCOMPARE(inputs.size(), int(engine.inputs.size()));
        // A range cell reads "low to high" with no spaces inside either bound. For example, "0 to
        // 100" gives low 0 and high 100.
        const QRegularExpression range(QStringLiteral("^(\\S+) to (\\S+)$"));
        for (int i = 0; i < inputs.size(); ++i) {
            const QStringList& row = inputs[i];
            const InputField& field = engine.inputs[std::size_t(i)];
            const InputRange& test = field.range;
            const auto [symbol, unit] = symbolAndUnit(field.caption);
            QCOMPARE(row.value(0), symbol);
            QCOMPARE(row.value(1), QString::fromUtf8(field.tooltip));
            QCOMPARE(row.value(2), unit);
            QCOMPARE(row.value(3), QString::fromLatin1(field.defaultText));

            // Where the check has no lower bound, the field takes no minus sign.
            const auto match = range.match(row.value(4));
            QVERIFY2(match.hasMatch(), qPrintable(row.value(4)));
            const double low = match.captured(1).toDouble();
            const double high = match.captured(2).toDouble();
            // An infinite lower bound in the check must be printed as 0. It is allowed only for a
            // field whose validated flag is set.
            if (std::isinf(test.low)) {
                QVERIFY2(field.validated, field.stem);
                QCOMPARE(low, 0.0);
            } else {
                QCOMPARE(low, test.low);
            }
            QCOMPARE(high, test.high);
            QVERIFY2(!row.value(5).isEmpty(), field.stem);
        }

        // Only results that have a caption appear on the tab, and so on the page. They keep the
        // order of engine.results.
        QList<QPair<QString, QString>> shown;
        for (const ResultField& result : engine.results)
            if (result.caption)
                shown << symbolAndUnit(result.caption);
        const QList<QStringList> results = tableRows(page, QStringLiteral("Result"));
        QCOMPARE(results.size(), shown.size());
        for (int i = 0; i < results.size(); ++i) {
            QCOMPARE(results[i].value(0), shown[i].first);
            QCOMPARE(results[i].value(1), shown[i].second);
            QVERIFY2(!results[i].value(2).isEmpty(), qPrintable(shown[i].first));
        }
    }

    // The CSV columns page names each engine's columns as the command line
    // writes them, in their order, with the symbol, meaning and units that
    // the window shows (a dash for none).
    void csvColumnsPageMatchesTheProgram() {
        const QString html = readPage(QDir(sourcePages).filePath(QStringLiteral("csvcolumns.htm")));
        QVERIFY(!html.isEmpty());
        QStringList named, ids;
        // Each engine's table is announced by an h2 anchor. Its name must equal the engine id, and
        // the anchors must follow engines() order.
        const QRegularExpression heading(QStringLiteral("<h2><a name=\"([^\"]+)\">"));
        for (auto m = heading.globalMatch(html); m.hasNext();)
            named << m.next().captured(1);
        QList<QStringList> expected;
        // An empty unit from captionUnit is shown as the dash, as on the page.
        const auto unit = [](const char* caption, Quantity quantity, UnitSystem units) {
            const QString text = captionUnit(caption, quantity, units);
            return text.isEmpty() ? QStringLiteral("–") : text;
        };
        // One expected row per column: stem, symbol, tooltip, SI unit and US unit.
        const auto row = [&](const char* stem, const char* caption, const char* tooltip,
                             Quantity quantity) {
            expected << QStringList{
                QLatin1String(stem), symbolAndUnit(caption).first, QString::fromUtf8(tooltip),
                unit(caption, quantity, UnitSystem::si), unit(caption, quantity, UnitSystem::us)};
        };
        for (const Engine* engine : engines()) {
            ids << QLatin1String(engine->id);
            for (const InputField& f : engine->inputs)
                row(f.stem, f.caption, f.tooltip, f.quantity);
            // The engine's inputs come first, then the result columns that resultColumns picks, in
            // that order.
            for (const ResultField* r : resultColumns(*engine))
                row(r->stem, r->caption, r->tooltip, r->quantity);
        }
        QCOMPARE(named, ids); // a table per engine, in the order of the engines
        QTextDocument page;
        page.setHtml(html);
        const QList<QStringList> rows = tableRows(page, QStringLiteral("Column"));
        // Rows are compared pairwise before the counts, so a mismatch reports the first differing
        // row rather than only a size difference.
        for (int i = 0; i < rows.size() && i < expected.size(); ++i)
            QCOMPARE(rows[i], expected[i]);
        QCOMPARE(rows.size(), expected.size());
    }

    // The messages page quotes every message of the input check as the box shows it.
    void messagesPageQuotesEveryMessage() {
        QTextDocument page;
        // Column 0 of the Message table holds the quoted text.
        page.setHtml(readPage(QDir(sourcePages).filePath(QStringLiteral("messages.htm"))));
        QStringList quoted;
        for (const QStringList& row : tableRows(page, QStringLiteral("Message")))
            quoted << row.value(0);
        QStringList messages;
        // Collects messages from every input of every engine. A message shared by several fields
        // is kept once, in first-seen order.
        for (const Engine* engine : engines())
            for (const InputField& field : engine->inputs)
                if (!messages.contains(QString::fromUtf8(field.range.message)))
                    messages << QString::fromUtf8(field.range.message);
        for (const QString& message : messages)
            QVERIFY2(quoted.contains(message), qPrintable(message));
        // After the containment loop, the count check catches quoted rows beyond the check's
        // messages.
        QCOMPARE(quoted.size(), messages.size());
    }

    // Each Help command opens one more window, and none blocks the main window.
    void helpOpensAnotherWindowEachTime() {
        // Runs from the source tree, so the window loads the source pages.
        const WorkingDir inSource(QStringLiteral(PYRMOX_SOURCE_DIR));
        MainWindow w;
        w.show();
        // Triggering the action twice must leave two HelpWindow children of the main window.
        const auto help = w.findChild<QAction*>(QStringLiteral("actionHelp"));
        help->trigger();
        help->trigger();
        const QList<HelpWindow*> windows = w.findChildren<HelpWindow*>();
        QCOMPARE(windows.size(), 2);
        for (HelpWindow* window : windows) {
            QVERIFY(window->isVisible());
            QVERIFY(!window->isModal());
            QCOMPARE(window->windowTitle(), QStringLiteral("Help"));
            QCOMPARE(browserOf(*window)->source(),
                     QUrl::fromLocalFile(QDir(sourcePages).filePath(QStringLiteral("index.htm"))));
        }
        // No active modal widget means the main window still takes input.
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // Closing hides a window; it goes with the main window.
        windows[0]->close();
        // There are still two children after the close, so closing did not delete the window,
        // which stays a child of the main window.
        QCOMPARE(w.findChildren<HelpWindow*>().size(), 2);
    }

    // Back and Forward step through the pages followed; Home returns to the index.
    void homeBackAndForward() {
        const WorkingDir inSource(QStringLiteral(PYRMOX_SOURCE_DIR));
        HelpWindow help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextBrowser* browser = browserOf(help);
        // The window opens at the index by itself. Its URL is kept to compare against after each
        // step.
        const QUrl index = browser->source();
        QCOMPARE(index.fileName(), QStringLiteral("index.htm"));

        // Nothing to go back or forward to yet.
        QVERIFY(!browser->isBackwardAvailable() && !browser->isForwardAvailable());
        // With an empty history, both buttons must leave the source unchanged.
        QTest::mouseClick(button(help, "pushButton_backward"), Qt::LeftButton);
        QTest::mouseClick(button(help, "pushButton_forward"), Qt::LeftButton);
        QCOMPARE(browser->source(), index);

        // Follow the first link of the index with the keyboard, as a reader can.
        browser->setFocus();
        // Tab moves focus to the first link, and Return follows it.
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
        const QUrl linked = browser->source();
        QVERIFY2(linked.fileName() != index.fileName(), qPrintable(linked.toString()));
        QVERIFY(linked.fileName().endsWith(QLatin1String(".htm")));

        // Back, Forward and Home must show, in turn, the index, the linked page and the index
        // again.
        QTest::mouseClick(button(help, "pushButton_backward"), Qt::LeftButton);
        QCOMPARE(browser->source(), index);
        QTest::mouseClick(button(help, "pushButton_forward"), Qt::LeftButton);
        QCOMPARE(browser->source(), linked);
        QTest::mouseClick(button(help, "pushButton_home"), Qt::LeftButton);
        QCOMPARE(browser->source(), index);
        QVERIFY(browser->toPlainText().contains(QLatin1String("Pyrmox")));
    }

    // The bar's Pages menu lists every page of the help by its title, the
    // contents first, and each choice shows its page.
    void everyPageFromTheBar() {
        const WorkingDir inSource(QStringLiteral(PYRMOX_SOURCE_DIR));
        HelpWindow help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextBrowser* browser = browserOf(help);
        QPushButton* pages = button(help, "pushButton_pages");
        QVERIFY(pages);
        QVERIFY(pages->isEnabled());
        // The button's right edge must lie inside the window, so the button is not cut off.
        QVERIFY(pages->geometry().right() < help.width());
        QVERIFY(pages->menu());
        const QDir dir(sourcePages);
        QStringList wanted = dir.entryList({QStringLiteral("*.htm")}, QDir::Files);
        QStringList listed, titles;
        for (QAction* action : pages->menu()->actions()) {
            // Each action keeps its page path in data(). The file-name part is what gets compared
            // with the files on disk.
            listed << QFileInfo(action->data().toString()).fileName();
            titles << action->text();
            // Triggering every action in menu order builds up a history, and the Back check at the
            // end relies on it.
            action->trigger();
            QCOMPARE(browser->source(), QUrl::fromLocalFile(dir.filePath(listed.last())));
            QVERIFY(!browser->toPlainText().isEmpty());
        }
        QCOMPARE(listed.first(), QStringLiteral("index.htm"));
        for (const char* page : {"designs.htm", "findings.htm", "solve.htm", "compare.htm",
                                 "tsdiagram.htm", "offdesign.htm", "units.htm"})
            QVERIFY2(listed.contains(QLatin1String(page)), page);
        // Once sorted, the list must equal the page files, so each page is listed exactly once.
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, wanted);
        QVERIFY(titles.contains(QStringLiteral("Off-design operation")));
        QVERIFY(!titles.contains(QString()));
        // Back leads from the last page chosen to the one chosen before.
        const QList<QAction*> actions = pages->menu()->actions();
        // After the loop the last action's page is current, so Back must show the page of the
        // action before it.
        QTest::mouseClick(button(help, "pushButton_backward"), Qt::LeftButton);
        QCOMPARE(browser->source(),
                 QUrl::fromLocalFile(actions[actions.size() - 2]->data().toString()));
    }

    // F1 opens the help at the page of the engine on screen, with the contents
    // one step back; the Help command still opens the contents.
    void helpOnTheTabOnScreen_data() {
        // Same rows as enginePagesMatchTheProgram_data, one per engine.
        QTest::addColumn<int>("tab");
        for (int t = 0; t < int(engines().size()); ++t)
            QTest::newRow(engines()[std::size_t(t)]->engineType) << t;
    }
    void helpOnTheTabOnScreen() {
        QFETCH(int, tab);
        const WorkingDir inSource(QStringLiteral(PYRMOX_SOURCE_DIR));
        MainWindow w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The tab index is used as the position in engines(), so the tab widget's pages must
        // follow that order.
        w.findChild<QTabWidget*>(QStringLiteral("jet_engine"))->setCurrentIndex(tab);
        QTest::keyClick(&w, Qt::Key_F1);
        const QList<HelpWindow*> windows = w.findChildren<HelpWindow*>();
        QCOMPARE(windows.size(), 1);
        QTextBrowser* browser = browserOf(*windows[0]);
        const QDir pages(sourcePages);
        QCOMPARE(browser->source(),
                 QUrl::fromLocalFile(pages.filePath(pageOf(*engines()[std::size_t(tab)]))));
        QVERIFY(!browser->toPlainText().isEmpty());
        // Back from the engine page must reach the index, so the window shows the index first and
        // the engine page second.
        QTest::mouseClick(button(*windows[0], "pushButton_backward"), Qt::LeftButton);
        QCOMPARE(browser->source(), QUrl::fromLocalFile(pages.filePath("index.htm")));
        // Forward and then Home must end at the index, whatever Forward showed.
        QTest::mouseClick(button(*windows[0], "pushButton_forward"), Qt::LeftButton);
        QTest::mouseClick(button(*windows[0], "pushButton_home"), Qt::LeftButton);
        QCOMPARE(browser->source(), QUrl::fromLocalFile(pages.filePath("index.htm")));
    }

    // The browser takes the room of a larger window, keeping its margins.
    void browserGrowsWithTheWindow() {
        const WorkingDir inSource(QStringLiteral(PYRMOX_SOURCE_DIR));
        HelpWindow help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextBrowser* browser = browserOf(help);
        // At 769×525 the browser sits at (10, 40) and is 741×471, leaving 18 pixels at the right
        // and 14 at the bottom. Those margins must hold after resizing: 1000 − 10 − 18 = 972 wide
        // and 700 − 40 − 14 = 646 high, and 600×400 gives 572×346.
        QCOMPARE(help.size(), QSize(769, 525));
        QCOMPARE(browser->geometry(), QRect(10, 40, 741, 471));
        help.resize(1000, 700);
        // QTRY_COMPARE retries while the layout catches up with the resize.
        QTRY_COMPARE(browser->geometry(), QRect(10, 40, 972, 646));
        help.resize(600, 400);
        QTRY_COMPARE(browser->geometry(), QRect(10, 40, 572, 346));
    }

    // With no pages anywhere the window still opens, empty, and says nothing.
    void noPagesAnywhere() {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const WorkingDir away(elsewhere.path());
        // The test program's own directory holds no pages either.
        const QString appDir = QCoreApplication::applicationDirPath();
        // Confirms the precondition: with an empty working directory, none of the three places has
        // an index.
        QVERIFY(findHelpIndex(elsewhere.path(), appDir, installedHelpDir(appDir)).isEmpty());

        // Static, so the capture-less lambda, which must convert to a plain function pointer, can
        // reach it. It is cleared because a static keeps its contents between runs.
        static QStringList warnings;
        warnings.clear();
        // Records every non-debug message while the main window is built and the help is opened.
        // processEvents lets queued work run before the previous handler is put back.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
                // The offscreen platform's own complaint about windows is no message of ours.
                if (type != QtDebugMsg && !m.contains(QLatin1String("propagateSizeHints")))
                    warnings << m;
            });
        MainWindow w;
        w.show();
        w.findChild<QAction*>(QStringLiteral("actionHelp"))->trigger();
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);

        const QList<HelpWindow*> windows = w.findChildren<HelpWindow*>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows[0]->isVisible());
        QTextBrowser* browser = browserOf(*windows[0]);
        // An empty source and empty text show that nothing was loaded.
        QVERIFY(browser->source().isEmpty());
        QVERIFY(browser->toPlainText().isEmpty());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // A hidden message box may exist, but none may be visible.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QMessageBox*>(widget) || !widget->isVisible());

        // Home has nowhere to go and stays quiet.
        QTest::mouseClick(button(*windows[0], "pushButton_home"), Qt::LeftButton);
        QVERIFY(browser->toPlainText().isEmpty());
    }

    // About: a modal box titled "Pyrmox" with the version line and the credit line.
    void aboutShowsVersionAndCredit() {
        MainWindow w;
        w.show();
        QString title, text;
        bool modal = false;
        QWidget* parent = nullptr;
        // While the modal box is up, this timer polls every 20 ms from within the box's event
        // loop. It records what the box shows and accepts the box, and stopping the timer marks
        // that a box was seen.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answer.stop();
                title = box->windowTitle();
                text = box->text();
                modal = box->isModal();
                parent = box->parentWidget();
                box->accept();
            }
        });
        answer.start(20);
        // Watchdog: fail rather than hang if the box never shows.
        QTimer::singleShot(10000, [&] {
            // After 10 s with no box seen, the poller stops and any modal widget is closed. An
            // inactive timer with an empty title then fails the check below.
            if (answer.isActive()) {
                answer.stop();
                if (QWidget* open = QApplication::activeModalWidget())
                    open->close();
            }
        });
        w.findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
        QVERIFY2(!answer.isActive() && !title.isEmpty(), "no About box appeared");
        QCOMPARE(title, QStringLiteral("Pyrmox"));
        QVERIFY(modal);
        QCOMPARE(parent, static_cast<QWidget*>(&w));
        // The text must hold a version line and a non-empty credit line, then end with a newline,
        // which split turns into an empty third entry.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Version 1.0.3"));
        QVERIFY(!lines[1].isEmpty());
        QVERIFY(lines[2].isEmpty());
    }
};

// Generates main(), which creates the application object the widget tests need and runs every slot
// in order.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
