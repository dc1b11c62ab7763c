/*
 * Holds Writer's out-of-line parts and JSON string escaping. flush writes the buffer only while no
 * error is recorded and keeps the errno of the first failure. The buffer is cleared even after a
 * failure, so a writer to a closed pipe does not grow. jsonString escapes byte by byte over the
 * UTF-8 text.
 */
#include "cli/writer.h"

#include "outputs/numbertext.h"

#include <cerrno>
#include <cmath>

void Writer::flush() {
    if (!buffer.empty() && !failed()) {
        // errno is cleared so a stale value is not taken for this write's cause; EIO stands in
        // when the system sets none.
        errno = 0;
        if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size() ||
            std::fflush(file) != 0 || std::ferror(file))
            error = errno ? errno : EIO;
    }
    buffer.clear();
}

QString Writer::errorString() const {
    return qt_error_string(error);
}

void Writer::number(double v) {
    appendNumber(buffer, v);
}

void Writer::jsonNumber(double v) {
    if (std::isfinite(v))
        number(v);
    else
        buffer += "null";
}

std::string jsonString(const QString& text) {
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}
