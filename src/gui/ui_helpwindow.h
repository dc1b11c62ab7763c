/*
 * Builds the help dialog's widgets at fixed pixel positions and fills in their texts. setupUi
 * creates every widget, then calls retranslateUi, and last connects the dialog's slots by object
 * name. retranslateUi may be called again to refresh the texts, but only after setupUi, since it
 * dereferences each widget pointer.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>

// The widget tree of the help window: three navigation buttons and the menu
// of every page in a row above the browser. The widgets are owned by the dialog.
class Ui_HelpWindow {
public:
    QPushButton* pushButton_home = nullptr;
    QPushButton* pushButton_backward = nullptr;
    QTextBrowser* textBrowser = nullptr;
    QPushButton* pushButton_forward = nullptr;
    QPushButton* pushButton_pages = nullptr;

    void setupUi(QDialog* HelpWindow) {
        // A name already given to the dialog is kept; only an unnamed dialog gets the default.
        if (HelpWindow->objectName().isEmpty())
            HelpWindow->setObjectName(QStringLiteral("HelpWindow"));
        HelpWindow->resize(769, 525);

        // Left to right at y 10: backward from 70, home from 280 and forward from 490, each 191
        // wide with 19-pixel gaps, then the 70-wide pages button from 690 to 760, inside the
        // 769-wide dialog.
        pushButton_home = new QPushButton(HelpWindow);
        // connectSlotsByName matches these object names, so a dialog slot named
        // on_pushButton_home_clicked, for example, is wired to this button.
        pushButton_home->setObjectName(QStringLiteral("pushButton_home"));
        pushButton_home->setGeometry(QRect(280, 10, 191, 25));
        pushButton_backward = new QPushButton(HelpWindow);
        pushButton_backward->setObjectName(QStringLiteral("pushButton_backward"));
        pushButton_backward->setGeometry(QRect(70, 10, 191, 25));
        textBrowser = new QTextBrowser(HelpWindow);
        textBrowser->setObjectName(QStringLiteral("textBrowser"));
        textBrowser->setGeometry(QRect(10, 40, 741, 471));
        pushButton_forward = new QPushButton(HelpWindow);
        pushButton_forward->setObjectName(QStringLiteral("pushButton_forward"));
        pushButton_forward->setGeometry(QRect(490, 10, 191, 25));
        pushButton_pages = new QPushButton(HelpWindow);
        pushButton_pages->setObjectName(QStringLiteral("pushButton_pages"));
        pushButton_pages->setGeometry(QRect(690, 10, 70, 25));

        retranslateUi(HelpWindow);
        // Runs last, once every named child exists, so each slot named on_<name>_<signal> finds
        // its sender.
        QMetaObject::connectSlotsByName(HelpWindow);
    }

    void retranslateUi(QDialog* HelpWindow) {
        HelpWindow->setWindowTitle(tr("Help"));
        pushButton_home->setText(tr("Home"));
        pushButton_backward->setText(tr("<<"));
        // An empty page until the help pages are loaded.
        textBrowser->setHtml(
            tr("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
               "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
               "<html><head><meta name=\"qrichtext\" content=\"1\" />"
               "<style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head>"
               "<body style=\" font-family:'Noto Sans'; font-size:9pt; font-weight:400; "
               "font-style:normal;\">\n"
               "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
               "margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">"
               "<br /></p></body></html>"));
        pushButton_forward->setText(tr(">>"));
        pushButton_pages->setText(tr("Pages"));
        pushButton_pages->setToolTip(tr("Every help page by its title"));
    }

private:
    // Translations are looked up under the context HelpWindow, because this class is no QObject
    // and has no tr of its own.
    static QString tr(const char* text) { return QCoreApplication::translate("HelpWindow", text); }
};
