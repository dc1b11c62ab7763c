/*
 * Checks, before a run writes anything, that neither --report nor --save-design names the --design
 * file being read or standard output, and that the two do not name each other. Two names are the
 * same file when stat gives the same device and inode. When neither file exists yet, they are
 * compared by their canonical directory plus file name after links are followed.
 * outputFileConflict returns the message of the first conflict it finds, or an empty string.
 */
#include "cli/outputfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Where a link leads in the end, and the directory as the system names it:
// the place a file not made yet will have.
QString placeOf(const QString& name) {
    QFileInfo info(name);
    // At most 64 links are followed, so a loop of links still ends.
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString directory = info.absoluteDir().canonicalPath();
    // canonicalPath is empty when the directory does not exist; the cleaned absolute path is then
    // the place.
    return directory.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                               : directory + QLatin1Char('/') + info.fileName();
}

bool statOf(const QString& name, struct stat& info) {
    return ::stat(QFile::encodeName(name).constData(), &info) == 0;
}

// The names of standard output itself, whatever it is now.
bool namesStandardOutput(const QString& name) {
    const QString path = QDir::cleanPath(name);
    return path == QLatin1String("/dev/stdout") || path == QLatin1String("/dev/fd/1") ||
           path == QLatin1String("/proc/self/fd/1");
}

bool isStandardOutput(const QString& name, std::FILE* out) {
    if (namesStandardOutput(name))
        return true;
    struct stat file {};
    struct stat output {};
    // A report redirected to the same file as the results, for instance through a shell
    // redirection, is caught by comparing its device and inode with those of the descriptor behind
    // `out`.
    return out && ::fstat(fileno(out), &output) == 0 && statOf(name, file) &&
           file.st_dev == output.st_dev && file.st_ino == output.st_ino;
}

} // namespace

bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    const bool firstExists = statOf(a, first), secondExists = statOf(b, second);
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // If only one of the two names exists, they cannot be the same file.
    return !firstExists && !secondExists && placeOf(a) == placeOf(b);
}

QString outputFileConflict(const Options& o, std::FILE* out) {
    const struct {
        const char* option;
        const QString& file;
    } outputs[] = {{"--report", o.reportFile}, {"--save-design", o.saveDesignFile}};
    for (const auto& output : outputs) {
        if (output.file.isEmpty())
            continue;
        const QString option = QLatin1String(output.option);
        // For each output, a clash with the design file is reported before a clash with standard
        // output. The report is checked before the saved design, and the clash of the two with
        // each other comes last.
        if (!o.designFile.isEmpty() && sameFile(output.file, o.designFile))
            return QStringLiteral("%1 %2 is the design read with --design %3; write to another "
                                  "file")
                .arg(option, output.file, o.designFile);
        if (isStandardOutput(output.file, out))
            return QStringLiteral("%1 %2 is standard output, where the results go; write to "
                                  "another file")
                .arg(option, output.file);
    }
    if (!o.reportFile.isEmpty() && !o.saveDesignFile.isEmpty() &&
        sameFile(o.reportFile, o.saveDesignFile))
        return QStringLiteral("--report %1 and --save-design %2 are the same file; give each its "
                              "own")
            .arg(o.reportFile, o.saveDesignFile);
    return QString();
}
