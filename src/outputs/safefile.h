#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// The one way the program writes a file: into a temporary file beside it,
// put in place only when every byte is out. Unbuffered, and every write
// checked: a buffered write cut short (a full disk, a file-size limit) can
// pass unnoticed to the commit, which would then put a cut file in place. A
// failed write leaves the earlier file as it was.
class SafeFile {
public:
    explicit SafeFile(const QString& name);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    ~SafeFile();

    bool open();
    // For writers that take a device (images, drawings, PDF). What they
    // write is checked at the commit.
    QIODevice& device() { return file; }
    // Writes all of it or fails; after a failure every later write fails.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Puts the file in place; false (and the earlier file untouched) when a
    // write failed or the file could not be renamed.
    bool commit();
    // Whether a step (or a write through device()) has failed.
    bool failed() const { return !failure.isEmpty() || file.error() != QFileDevice::NoError; }
    // Why the last step failed.
    QString errorString() const;

private:
    QSaveFile file;
    QString failure; // set by a failed step
};

// The whole content at once; on failure the reason goes to *error.
bool writeFileSafely(const QString& name, const QByteArray& content, QString* error);
