#include "outputs/safefile.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The one writer of every file the program writes: what it writes through,
// what it refuses, and what a failed write leaves behind.
class TestSafeFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    const QByteArray earlier = "an earlier report\n";
    const QByteArray report = QByteArray("*** a new report ***\n").repeated(500);

    QString path(const QString& name) const { return dir->filePath(name); }

    void writeFile(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    void link(const QString& name, const QString& target) const {
        QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                           QFile::encodeName(path(name)).constData()),
                 0);
    }

    // Every entry under the directory as it is on disk, links not followed:
    // a kind and, for files, the content; for links, where they point.
    QMap<QString, QString> snapshot() const {
        QMap<QString, QString> entries;
        QDirIterator it(dir->path(),
                        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(dir->path()).relativeFilePath(it.next());
            struct stat info {};
            ::lstat(QFile::encodeName(it.filePath()).constData(), &info);
            QString kind;
            if (S_ISLNK(info.st_mode)) {
                kind = "link to " + QFileInfo(it.filePath()).symLinkTarget();
            } else if (S_ISREG(info.st_mode)) {
                QFile file(it.filePath());
                kind = file.open(QIODevice::ReadOnly) ? "file " + QString(file.readAll())
                                                      : QStringLiteral("unreadable file");
            } else {
                kind = S_ISDIR(info.st_mode)    ? "directory"
                       : S_ISFIFO(info.st_mode) ? "named pipe"
                                                : "device";
            }
            entries[name] = kind;
        }
        return entries;
    }

    // Makes "report.pmx" (or what the target's path passes through) the kind
    // of thing named.
    void prepare(const QString& kind) const {
        const QString target = path("report.pmx");
        if (kind == "regular file" || kind == "unwritable file") {
            writeFile("report.pmx", earlier);
            if (kind == "unwritable file")
                QFile::setPermissions(target, QFile::ReadOwner);
        } else if (kind == "link to a regular file") {
            writeFile("real.pmx", earlier);
            link("report.pmx", "real.pmx");
        } else if (kind == "link to no file yet") {
            link("report.pmx", "later.pmx");
        } else if (kind == "loop of links") {
            link("report.pmx", "other.pmx");
            link("other.pmx", "report.pmx");
        } else if (kind == "directory") {
            QVERIFY(QDir(dir->path()).mkdir("report.pmx"));
        } else if (kind == "named pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        } else if (kind == "device") {
            // A device of its own where one may be made (as root); else a
            // link to the system's, which no other user could replace anyway.
            if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                link("report.pmx", "/dev/null");
        } else if (kind == "file for a directory") {
            writeFile("plain.txt", earlier);
        } else if (kind == "unwritable directory") {
            QVERIFY(QDir(dir->path()).mkdir("locked"));
            QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
        }
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup() {
        QFile::setPermissions(path("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir.reset();
    }

    // Each kind of target: the report is written where a regular file is (a
    // link stays a link), or refused with the reason; either way nothing else
    // is made, changed or left behind.
    void targets_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("written"); // the file that takes the report; empty: refused
        QTest::addColumn<QString>("reason");  // {dir}: the temporary directory

        QTest::newRow("new file") << "new file"
                                  << "report.pmx"
                                  << "report.pmx" << QString();
        QTest::newRow("regular file") << "regular file"
                                      << "report.pmx"
                                      << "report.pmx" << QString();
        QTest::newRow("link to a regular file") << "link to a regular file"
                                                << "report.pmx"
                                                << "real.pmx" << QString();
        QTest::newRow("link to no file yet") << "link to no file yet"
                                             << "report.pmx"
                                             << "later.pmx" << QString();
        QTest::newRow("directory") << "directory"
                                   << "report.pmx" << QString() << "It is a directory";
        QTest::newRow("named pipe") << "named pipe"
                                    << "report.pmx" << QString() << "not a regular file";
        QTest::newRow("device") << "device"
                                << "report.pmx" << QString() << "not a regular file";
        QTest::newRow("loop of links") << "loop of links"
                                       << "report.pmx" << QString() << qt_error_string(ELOOP);
        QTest::newRow("missing directory")
            << "missing directory"
            << "missing/report.pmx" << QString() << "The directory {dir}/missing does not exist";
        QTest::newRow("file for a directory")
            << "file for a directory"
            << "plain.txt/report.pmx" << QString() << qt_error_string(ENOTDIR);
        QTest::newRow("unwritable directory")
            << "unwritable directory"
            << "locked/report.pmx" << QString()
            << qt_error_string(EACCES) + ": the directory {dir}/locked is not writable";
        QTest::newRow("unwritable file") << "unwritable file"
                                         << "report.pmx" << QString() << "not writable";
    }

    void targets() {
        QFETCH(QString, kind);
        QFETCH(QString, target);
        QFETCH(QString, written);
        QFETCH(QString, reason);
        if (kind.startsWith("unwritable") && ::geteuid() == 0)
            QSKIP("root may write anywhere; tst_cli tries this as another user");

        prepare(kind);
        const QMap<QString, QString> before = snapshot();
        QString error;
        const bool done = writeFileSafely(path(target), report, &error);

        QCOMPARE(done, !written.isEmpty());
        QMap<QString, QString> expected = before;
        if (done)
            expected[written] = "file " + QString(report);
        else
            QVERIFY2(error.contains(QString(reason).replace("{dir}", dir->path())),
                     qPrintable(error));
        QCOMPARE(snapshot(), expected);
    }

    // A write cut short by a file-size limit (as by a full disk), however the
    // content goes in: the earlier file stays byte for byte and the reason is
    // given. The system writes up to the limit and says nothing of the rest
    // (a single write through a device would pass unnoticed).
    void sizeLimit_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("piece"); // bytes per write
        QTest::newRow("all at once") << "all at once" << 0;
        QTest::newRow("in pieces") << "write" << 300;
        QTest::newRow("through the device, at once") << "device" << int(report.size());
        QTest::newRow("through the device, in pieces") << "device" << 300;
    }

    void sizeLimit() {
        QFETCH(QString, how);
        QFETCH(int, piece);
        writeFile("report.pmx", earlier);
        const QMap<QString, QString> before = snapshot();
        QString error;
        bool done = false;
        {
            FileSizeLimit limit(1000);
            if (how == "all at once") {
                done = writeFileSafely(path("report.pmx"), report, &error);
            } else {
                SafeFile file(path("report.pmx"));
                QVERIFY(file.open());
                bool written = true;
                for (int at = 0; at < report.size() && written; at += piece) {
                    if (how == "write")
                        written = file.write(report.mid(at, piece));
                    else
                        file.device().write(report.mid(at, piece));
                }
                QVERIFY(file.failed());
                done = file.commit();
                error = file.errorString();
            }
        }
        QVERIFY(!done);
        QVERIFY2(error.contains(qt_error_string(EFBIG)), qPrintable(error));
        QCOMPARE(snapshot(), before);
    }
};

QTEST_MAIN(TestSafeFile)
#include "tst_safefile.moc"
