#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// The one way the program writes a file: into a temporary file beside it,
// put in place only when every byte is out. Unbuffered, and every write
// checked: a buffered write cut short (a full disk, a file-size limit) can
// pass unnoticed to the commit, which would then put a cut file in place. A
// failed write leaves the earlier file as it was.
//
// Only a new file or a regular file is written; a link to a regular file
// stays a link and its target is written. Anything else (a directory, a
// device, a named pipe, a socket, a loop of links) is refused before
// anything is made, since putting a file in its place would replace it.
class SafeFile {
public:
    explicit SafeFile(const QString& name);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    ~SafeFile();

    // Why a file of this name would not be written (a directory, a device,
    // a missing or unwritable directory, ...), found without making
    // anything; empty when it may be. open() checks the same.
    static QString problemWith(const QString& name);

    bool open();
    // For writers that take a device (images, drawings, PDF, tables): every
    // write through it goes through write(), so a failure is seen at once
    // and with its reason, and the commit fails after it.
    QIODevice& device();
    // Writes all of it or fails; after a failure every later write fails.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Puts the file in place; false (and the earlier file untouched) when a
    // write failed or the file could not be renamed.
    bool commit();
    // Whether a step (or a write through device()) has failed.
    bool failed() const { return !failure.isEmpty() || file.error() != QFileDevice::NoError; }
    // Why the last step failed; where the cause is the directory rather than
    // the file, the text names the directory.
    QString errorString() const;

private:
    // Passes each write on to write(). A write that the system cuts short
    // (at a file-size limit) reports no error by itself; writing the rest
    // brings it out.
    class WholeWrites : public QIODevice {
    public:
        explicit WholeWrites(SafeFile& owner)
            : owner(owner) {}
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 size) override {
            return owner.write(data, size) ? size : -1;
        }

    private:
        SafeFile& owner;
    };

    QSaveFile file;
    QString failure; // set by a failed step
    WholeWrites whole{*this};
};

// The whole content at once; on failure the reason goes to *error.
bool writeFileSafely(const QString& name, const QByteArray& content, QString* error);

// Why a file of this kind (the st_mode of its stat) is not read or written:
// a directory, a device, a named pipe or a socket; empty for a regular file.
// The one wording of every reader and writer of files.
enum class FileUse { read, write };
QString fileKindProblem(unsigned int mode, FileUse use);
