#include "inputcheck.h"

#include "inputranges.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <utility>

inputCheck::inputCheck(QObject* parent)
    : QObject(parent) {}

void inputCheck::setMessageSink(MessageSink sink) {
    messageSink = std::move(sink);
}

void inputCheck::setInput(QList<QString> inputList) {
    engineType = inputList.value(0);

    // A missing text reads as empty, hence 0.
    const int count = inputCount(engineType);
    for (int position = 1; position <= count; ++position)
        values.append(inputNumber(inputList.value(position)));

    for (const QString& message : rangeMessages(engineType, values))
        showMessage(message);

    emit sendList(values);
    values.clear();
}

void inputCheck::showMessage(const QString& message) const {
    if (messageSink)
        messageSink(message);
    else
        QMessageBox::information(nullptr, QCoreApplication::translate("MainWindow", "Information"),
                                 message);
}
