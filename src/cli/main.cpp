// pyrmox-cli: the engine cycles from the command line.
#include "cli/cli.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Over a file-size limit a write fails (and is reported) instead of the
    // signal ending the program with a cut file.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that goes away (| head -1) makes the next write fail, which
    // is reported with status 1, rather than end the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return runCommandLine(arguments, stdout, stderr);
}
