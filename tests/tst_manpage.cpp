// The manual page is written by hand; it names every option of the command
// line's table in its SYNOPSIS and as an entry of OPTIONS, and no option that
// the table lacks.

#include "cli/optiontable.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

QStringList tableNames() {
    QStringList names;
    for (const OptionRow& row : optionRows())
        names << QLatin1String(row.name);
    return names;
}

QStringList optionsIn(const QString& text) {
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QStringList found;
    for (auto it = option.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

// What is wrong with the options of a manual page (troff source) against the
// option names of the table.
QStringList manualPageProblems(QString page, const QStringList& names) {
    page.replace(QLatin1String("\\-"), QLatin1String("-"));
    QString section;
    QStringList synopsis, entries;
    bool tag = false; // the line after .TP is an entry's tag
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH "))) {
            section = line.mid(4).trimmed();
            continue;
        }
        if (section == QLatin1String("SYNOPSIS"))
            synopsis << optionsIn(line);
        if (section == QLatin1String("OPTIONS") && tag &&
            QRegularExpression(QStringLiteral("^\\.B[IR]? ")).match(line).hasMatch())
            entries << optionsIn(line);
        tag = line.startsWith(QLatin1String(".TP"));
    }
    QStringList problems;
    for (const QString& name : names) {
        if (!synopsis.contains(name))
            problems << name + QLatin1String(" is not in the SYNOPSIS");
        if (!entries.contains(name))
            problems << name + QLatin1String(" has no entry in OPTIONS");
    }
    QStringList stale = optionsIn(page);
    stale.removeDuplicates();
    for (const QString& name : stale)
        if (!names.contains(name))
            problems << name + QLatin1String(" is in the manual page but not an option");
    return problems;
}

} // namespace

class ManualPageTest : public QObject {
    Q_OBJECT

    QString page;

private slots:
    void initTestCase() {
        QFile file(QStringLiteral(PYRMOX_MANPAGE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        page = QString::fromUtf8(file.readAll());
    }

    void optionsOfTheTable() {
        const QStringList problems = manualPageProblems(page, tableNames());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("\n"))));
    }

    // The check itself, on the page as an edit or a new option would leave it.
    void problemsFound_data() {
        QTest::addColumn<QString>("from"); // in the page, replaced by `to`
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("newOption"); // added to the table
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("an option the page lacks")
            << QString() << QString() << "--new-option"
            << QStringList{"--new-option is not in the SYNOPSIS",
                           "--new-option has no entry in OPTIONS"};
        QTest::newRow("left out of the synopsis")
            << ".RB [ \\-\\-strict ]\n"
            << QString() << QString() << QStringList{"--strict is not in the SYNOPSIS"};
        QTest::newRow("entry without its tag")
            << ".TP\n.B \\-\\-strict\n"
            << ".PP\n"
            << QString() << QStringList{"--strict has no entry in OPTIONS"};
        QTest::newRow("an option the table lacks")
            << ".SH EXIT STATUS\n"
            << ".TP\n.B \\-\\-old\\-option\nGone.\n.SH EXIT STATUS\n"
            << QString() << QStringList{"--old-option is in the manual page but not an option"};
        QTest::newRow("a stale option in the text")
            << "Print the version and exit.\n"
            << "Print the version and exit; see \\-\\-old\\-option.\n"
            << QString() << QStringList{"--old-option is in the manual page but not an option"};
    }
    void problemsFound() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, newOption);
        QFETCH(QStringList, expected);
        QString edited = page;
        if (!from.isEmpty()) {
            QVERIFY2(edited.contains(from), qPrintable(from));
            edited.replace(from, to);
        }
        QStringList names = tableNames();
        if (!newOption.isEmpty())
            names << newOption;
        QCOMPARE(manualPageProblems(edited, names), expected);
    }
};

QTEST_GUILESS_MAIN(ManualPageTest)
#include "tst_manpage.moc"
