#pragma once

#include <QString>

#include <cstdio>
#include <string>

// Buffered writing to a stream, so that a large sweep streams without growing
// memory. Every block is flushed and checked: after a failed write (a closed
// pipe, a full disk) nothing more is written and failed() says so at once.
class Writer {
public:
    explicit Writer(std::FILE* file)
        : file(file) {
        buffer.reserve(1 << 16);
    }
    ~Writer() { flush(); }
    Writer& operator<<(const char* text) {
        buffer += text;
        return *this;
    }
    Writer& operator<<(const std::string& text) {
        buffer += text;
        return *this;
    }
    Writer& operator<<(const QString& text) {
        buffer += text.toStdString();
        return *this;
    }
    Writer& operator<<(char c) {
        buffer += c;
        return *this;
    }
    void number(double v);
    // A finite number, or JSON's null for anything else.
    void jsonNumber(double v);
    void endRecord() {
        buffer += '\n';
        if (buffer.size() > (1 << 15))
            flush();
    }
    void flush();
    bool failed() const { return error != 0; }
    // Why the write failed, as the system says it.
    QString errorString() const;

private:
    std::FILE* file;
    std::string buffer;
    int error = 0; // errno of the first failed write
};

// A JSON string literal of the text, with the escapes JSON requires.
std::string jsonString(const QString& text);
