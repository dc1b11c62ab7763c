#pragma once

#include <QString>

#include <cstdio>
#include <string>

// Buffered writing to a stream, so that a large sweep streams without growing
// memory.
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
    void endRecord() {
        buffer += '\n';
        if (buffer.size() > (1 << 15))
            flush();
    }
    void flush() {
        if (!buffer.empty())
            std::fwrite(buffer.data(), 1, buffer.size(), file);
        buffer.clear();
    }

private:
    std::FILE* file;
    std::string buffer;
};

// A JSON string literal of the text, with the escapes JSON requires.
std::string jsonString(const QString& text);
