/*
 * Shows the outcome of a tab's last Run around its fields: a one-line banner, frames and tooltips
 * on the fields at fault, and a grey shade over the results once they are stale. RunMarks keeps
 * the findings on show, their units and whether the Run is stale. showFindings and clear rebuild
 * every mark from scratch, while setOutOfDate and setUpToDate switch the shade and banner over
 * that state. Each marked field's earlier style sheet and tooltip wait in marked for unmarkFields,
 * and the banner's "look" property records what it shows.
 */
#include "gui/runmarks.h"

#include "gui/windowtr.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <qcustomplot.h>

namespace {

// Colours of the banner: text, background and frame.
struct BannerColours {
    const char* text;
    const char* background;
    const char* frame;
};
constexpr BannerColours errorColours{"#8e1b1b", "#fdecea", "#d32f2f"};
constexpr BannerColours warningColours{"#6b4500", "#fff3dc", "#e69500"};
constexpr BannerColours outOfDateColours{"#3c3c3c", "#ececec", "#9e9e9e"};

// The frame of a field at fault: the cause's, a consequence's, a warning's.
const char* const causeFrame =
    "QLineEdit { border: 2px solid #d32f2f; border-radius: 2px; background: palette(base); }";
const char* const consequenceFrame =
    "QLineEdit { border: 1px dashed #d32f2f; border-radius: 2px; background: palette(base); }";
const char* const warningFrame =
    "QLineEdit { border: 2px solid #e69500; border-radius: 2px; background: palette(base); }";

// Results and chart of a Run that no longer belongs to the inputs.
constexpr qreal outOfDateOpacity = 0.35;

constexpr const char* detailsLink = "details";

} // namespace

QString findingHeading(const Finding& f) {
    return (f.severity == Severity::error ? windowTr("Error at the %1:")
                                          : windowTr("Warning at the %1:"))
        .arg(findingPlace(f));
}

// One line, however wide: the text cut to the room left beside the Details
// link, again at every resize.
class BannerLabel : public QLabel {
public:
    explicit BannerLabel(QWidget* parent)
        : QLabel(parent) {
        // Ignored horizontally, so the label's text never asks for width; layOut fits the text to
        // whatever width the bar or layout gives it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    }
    // A link of "" shows the text alone, as plain text.
    void setMessage(const QString& text, const QString& link, const QString& linkColour) {
        message = text;
        linkText = link;
        colour = linkColour;
        layOut();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        layOut();
    }

private:
    // With a link, the message gets the width left after the link, two spaces and 4 pixels: 400
    // pixels with a 50-pixel link and 8-pixel spaces leave 338. Eliding comes before escaping, so
    // the cut is measured on the plain text.
    void layOut() {
        const QFontMetrics metrics(font());
        if (linkText.isEmpty()) {
            setTextFormat(Qt::PlainText);
            setText(metrics.elidedText(message, Qt::ElideRight, contentsRect().width()));
            return;
        }
        const int room = contentsRect().width() - metrics.horizontalAdvance(linkText) -
                         metrics.horizontalAdvance(QStringLiteral("  ")) - 4;
        setTextFormat(Qt::RichText);
        setText(QStringLiteral("%1&nbsp;&nbsp;<a href=\"%2\" style=\"color: %3;\">%4</a>")
                    .arg(metrics.elidedText(message, Qt::ElideRight, room).toHtmlEscaped(),
                         QLatin1String(detailsLink), colour, linkText.toHtmlEscaped()));
    }

    QString message, linkText, colour;
};

RunMarks::RunMarks(const EngineTabWidgets& widgets, QObject* parent)
    : QObject(parent)
    , w(widgets) {
    // In the window's status bar, always in sight however the page scrolls;
    // a tab outside a window keeps it at the foot of its result group.
    auto* window = qobject_cast<QMainWindow*>(w.page->window());
    // QTabWidget holds its pages in an inner stack, so the page's grandparent is the tab widget
    // when the page sits in one.
    tabs = w.page->parentWidget()
               ? qobject_cast<QTabWidget*>(w.page->parentWidget()->parentWidget())
               : nullptr;
    const TabLayout& t = *w.layout;
    if (window && window != w.page) {
        bar = new BannerLabel(window->statusBar());
        window->statusBar()->addWidget(bar, 1);
    } else {
        bar = new BannerLabel(w.resultGroup);
        // Placed on the link's row, from the chart's left edge to 10 pixels short of the link.
        bar->setGeometry(t.chartGeometry.x, t.linkGeometry.y,
                         t.linkGeometry.x - 10 - t.chartGeometry.x, t.linkGeometry.h);
    }
    bar->setObjectName(QStringLiteral("label_findings") + QLatin1String(t.resultSuffix));
    bar->hide();
    connect(bar, &QLabel::linkActivated, this,
            [this] { QToolTip::showText(bar->mapToGlobal(QPoint(0, 0)), details(), bar); });
    if (tabs)
        connect(tabs, &QTabWidget::currentChanged, this, &RunMarks::showOnCurrentTab);
}

QLabel* RunMarks::banner() const {
    return bar;
}

QString RunMarks::details() const {
    QString html;
    if (stale)
        html += QStringLiteral("<p><b>%1</b></p>")
                    .arg(windowTr("Inputs changed since this Run — press Run").toHtmlEscaped());
    for (const Finding& f : shown)
        html += QStringLiteral("<p><b>%1</b> %2</p>")
                    .arg(findingHeading(f).toHtmlEscaped(), f.message(units).toHtmlEscaped());
    return html;
}

void RunMarks::showFindings(const Findings& findings) {
    stale = false;
    shade(false);
    unmarkFields();
    shown = findings;
    // markField keeps the first finding per field, so a field named twice shows the earlier
    // finding's frame.
    for (const Finding& f : findings)
        for (const StateValue v : f.atFault)
            if (QLineEdit* field = fieldOf(v))
                markField(field, f);
    // The banner names only the first finding, and its severity alone picks red or amber; the rest
    // wait in the tooltip and Details.
    if (findings.isEmpty())
        showBanner(Look::hidden, QString());
    else
        showBanner(findings.first().severity == Severity::error ? Look::error : Look::warning,
                   findingHeading(findings.first()) + QLatin1Char(' ') +
                       findings.first().message(units));
}

void RunMarks::clear() {
    stale = false;
    shade(false);
    unmarkFields();
    shown.clear();
    showBanner(Look::hidden, QString());
}

void RunMarks::setOutOfDate() {
    // Repeat calls return at once, so every edit of an input may call it.
    if (stale)
        return;
    stale = true;
    shade(true);
    // Field marks and shown stay as they were; only the shade and banner change, and this banner
    // has no Details link.
    showBanner(Look::outOfDate, windowTr("Inputs changed since this Run — press Run"));
}

void RunMarks::setUpToDate() {
    if (!stale)
        return;
    // A copy is passed, since showFindings assigns shown from its argument.
    showFindings(Findings(shown));
}

void RunMarks::setUnits(UnitSystem newUnits) {
    if (newUnits == units)
        return;
    units = newUnits;
    if (shown.isEmpty())
        return;
    // showFindings clears stale, so a stale state is put back afterwards, rewording the findings
    // without undoing the shade.
    const bool wasStale = stale;
    showFindings(Findings(shown));
    if (wasStale)
        setOutOfDate();
}

void RunMarks::showBanner(Look look, const QString& text) {
    if (look == Look::hidden) {
        // Most Runs find nothing: a banner already gone is left alone.
        if (bar->property("look").toString().isEmpty())
            return;
        bar->hide();
        bar->setMessage(QString(), QString(), QString());
        bar->setToolTip(QString());
        bar->setProperty("look", QString());
        return;
    }
    const BannerColours& c = look == Look::error     ? errorColours
                             : look == Look::warning ? warningColours
                                                     : outOfDateColours;
    bar->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                       "border-radius: 3px; padding: 1px 6px; }")
            .arg(QLatin1String(c.text), QLatin1String(c.background), QLatin1String(c.frame)));
    // The look property is what showOnCurrentTab and the hidden case test; an empty value means no
    // banner.
    bar->setProperty("look", QLatin1String(look == Look::error     ? "error"
                                           : look == Look::warning ? "warning"
                                                                   : "outOfDate"));
    bar->setMessage(text, look == Look::outOfDate ? QString() : windowTr("Details"),
                    QLatin1String(c.text));
    bar->setToolTip(details());
    // Visibility is decided here rather than by show(), so the banner of a tab off screen stays
    // hidden.
    showOnCurrentTab();
}

void RunMarks::showOnCurrentTab() {
    const bool current = !tabs || tabs->currentWidget() == w.page;
    bar->setVisible(current && !bar->property("look").toString().isEmpty());
}

QLineEdit* RunMarks::fieldOf(StateValue value) const {
    const Engine& e = *w.engine;
    // Only captioned results count, as an uncaptioned one shows in an input field; a value found
    // nowhere gives null, which markField ignores.
    for (std::size_t i = 0; i < e.results.size(); ++i)
        if (e.results[i].value == value && e.results[i].caption)
            return w.results[int(i)];
    for (std::size_t i = 0; i < e.inputs.size(); ++i)
        if (e.inputs[i].value == value)
            return w.inputs[int(i)];
    return nullptr;
}

void RunMarks::markField(QLineEdit* field, const Finding& finding) {
    if (!field || marked.contains(field)) // the first finding of a field marks it
        return;
    // Saved once, on the first marking, so the field's own look is kept however many findings name
    // it.
    marked.insert(field, {field->styleSheet(), field->toolTip()});
    // A warning is amber; an error is dashed when it is a consequence and solid when it is the
    // cause.
    field->setStyleSheet(QLatin1String(finding.severity == Severity::warning ? warningFrame
                                       : finding.consequence                 ? consequenceFrame
                                                                             : causeFrame));
    field->setToolTip(
        QStringLiteral("<p><b>%1</b> %2</p>")
            .arg(findingHeading(finding).toHtmlEscaped(), finding.message(units).toHtmlEscaped()));
}

void RunMarks::unmarkFields() {
    for (auto i = marked.begin(); i != marked.end(); ++i) {
        i.key()->setStyleSheet(i->styleSheet);
        i.key()->setToolTip(i->toolTip);
    }
    marked.clear();
}

void RunMarks::shade(bool on) {
    QVector<QWidget*> shaded{w.chart};
    // Results without a caption are skipped, as their values show in input fields.
    for (int i = 0; i < w.results.size(); ++i)
        if (w.engine->results[std::size_t(i)].caption)
            shaded << w.results[i];
    for (QWidget* widget : shaded) {
        if (!widget)
            continue;
        if (on) {
            auto* effect = new QGraphicsOpacityEffect(widget);
            effect->setOpacity(outOfDateOpacity);
            widget->setGraphicsEffect(effect); // the widget owns it
        } else if (widget->graphicsEffect()) {
            widget->setGraphicsEffect(nullptr); // deletes it
        }
    }
}
