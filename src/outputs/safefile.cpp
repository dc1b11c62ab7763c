#include "outputs/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SafeFile", text);
}

// Where a link leads in the end (the name itself if it is no link): the file
// that is replaced and the directory where its replacement is made.
QString finalTarget(const QString& name) {
    QFileInfo info(name);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

} // namespace

// Checked before anything is made, since the new file is put in place by
// renaming it over the old one.
QString SafeFile::problemWith(const QString& name) {
    if (name.isEmpty())
        return tr("No file name was given");
    struct stat info {};
    if (::stat(QFile::encodeName(name).constData(), &info) == 0) {
        const QString kind = fileKindProblem(info.st_mode, FileUse::write);
        if (!kind.isEmpty())
            return kind;
    } else if (const int error = errno; error != ENOENT) {
        return qt_error_string(error); // a loop of links, a file used as a directory, ...
    }
    const QString directory = QFileInfo(finalTarget(name)).absolutePath();
    const QString shown = QDir::toNativeSeparators(directory);
    const QByteArray path = QFile::encodeName(directory);
    if (::stat(path.constData(), &info) != 0) {
        const int error = errno;
        return error == ENOENT ? tr("The directory %1 does not exist").arg(shown)
                               : tr("%1: the directory %2").arg(qt_error_string(error), shown);
    }
    if (!S_ISDIR(info.st_mode))
        return tr("%1 is not a directory").arg(shown);
    // The new file is made beside the old one, so the directory must take it.
    if (::access(path.constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        return tr("%1: the directory %2 is not writable").arg(qt_error_string(error), shown);
    }
    return QString();
}

SafeFile::SafeFile(const QString& name)
    : file(name) {}

SafeFile::~SafeFile() {
    if (file.isOpen())
        file.cancelWriting();
}

bool SafeFile::open() {
    failure = problemWith(file.fileName());
    if (!failure.isEmpty())
        return false;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    failure = file.errorString();
    return false;
}

QIODevice& SafeFile::device() {
    if (!whole.isOpen())
        whole.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return whole;
}

bool SafeFile::write(const char* data, qint64 size) {
    if (!failure.isEmpty() || !file.isOpen())
        return false;
    for (qint64 done = 0, n = 0; done < size; done += n) {
        n = file.write(data + done, size - done);
        if (n <= 0) {
            failure = file.errorString();
            return false;
        }
    }
    return true;
}

bool SafeFile::commit() {
    if (failure.isEmpty() && file.isOpen() && file.error() == QFileDevice::NoError && file.commit())
        return true;
    if (failure.isEmpty())
        failure = file.errorString();
    if (file.isOpen())
        file.cancelWriting();
    return false;
}

QString SafeFile::errorString() const {
    return failure.isEmpty() ? file.errorString() : failure;
}

QString fileKindProblem(unsigned int mode, FileUse use) {
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return tr("It is a directory");
    return use == FileUse::read ? tr("It is not a regular file (a device, a named pipe or a "
                                     "socket); only regular files are read")
                                : tr("It is not a regular file (a device, a named pipe or a "
                                     "socket); only regular files are written");
}

bool writeFileSafely(const QString& name, const QByteArray& content, QString* error) {
    SafeFile file(name);
    if (file.open() && file.write(content) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
