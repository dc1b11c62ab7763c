/*
 * Reads an engine's input texts, reports each value outside its range and sends the values on in
 * SI. The first text names the engine and the rest are its inputs, in checkedInputs' order.
 */
#include "gui/inputcheck.h"

#include "cycle/inputs.h"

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
    const std::vector<const InputField*> fields = checkedInputs(engineType);
    for (std::size_t i = 0; i < fields.size(); ++i)
        values.append(inputNumber(inputList.value(int(i) + 1)));

    for (std::size_t i = 0; i < fields.size(); ++i) {
        const InputField& f = *fields[i];
        // The range is checked in the units typed, before conversion. An out-of-range value is
        // reported but still converted and sent.
        if (outOfRange(rangeInUnits(f.range, f.quantity, units), values[int(i)]))
            showMessage(rangeMessageInUnits(f, units));
        values[int(i)] = fromUnits(f.quantity, units, values[int(i)]);
    }

    emit sendList(values);
    // Cleared so that the next setInput does not carry this one's values.
    values.clear();
}

void inputCheck::showMessage(const QString& message) const {
    // A sink takes the message in place of a modal box.
    if (messageSink)
        messageSink(message);
    else
        QMessageBox::information(nullptr, QCoreApplication::translate("MainWindow", "Information"),
                                 message);
}
