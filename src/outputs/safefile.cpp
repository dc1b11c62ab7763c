#include "outputs/safefile.h"

#include <QCoreApplication>

SafeFile::SafeFile(const QString& name)
    : file(name) {}

SafeFile::~SafeFile() {
    if (file.isOpen())
        file.cancelWriting();
}

bool SafeFile::open() {
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    failure = file.errorString();
    return false;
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

bool writeFileSafely(const QString& name, const QByteArray& content, QString* error) {
    SafeFile file(name);
    if (file.open() && file.write(content) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
