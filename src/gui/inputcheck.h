#pragma once

#include "cycle/units.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// Turns the input texts of a Run into numbers, warns about every number out of
// its range and always replies with all of them.
class inputCheck : public QObject {
    Q_OBJECT

public:
    using MessageSink = std::function<void(const QString&)>;

    explicit inputCheck(QObject* parent = nullptr);

    // Where the warnings go; an empty sink brings back the modal information box.
    void setMessageSink(MessageSink sink);
    // The units the texts are typed in; the ranges and messages are in them,
    // the numbers sent back in SI.
    void setUnits(UnitSystem system) { units = system; }
    // A warning of the Run that the texts do not hold (a real-gas setting out
    // of its range), shown as the texts' own.
    void showMessage(const QString& message) const;

public slots:
    // Element 0 is the engine type name, the input texts follow in field order.
    void setInput(QList<QString> inputList);

signals:
    void sendList(QList<double>);

private:
    QString engineType;
    QList<double> values; // the outgoing list, empty between calls
    MessageSink messageSink;
    UnitSystem units = UnitSystem::si;
};
