/*
 * Shows a year's takings month by month as a bar chart in a modal dialog, and can print the chart
 * or save it as a PNG picture. open() computes the MonthlyTakings::Result under a wait cursor and
 * then runs TfrmGrafico, which keeps a copy of it. The window's widgets come from makeSheet, while
 * paintPage draws the same title, period, chart and totals onto a page for the printer and for
 * picture(). Both paths use makeChart, the text builders and the lookOf table, so screen, paper
 * and picture match. Previous-year bars appear only when the result has takings for that year, and
 * BarLabels writes the amount of each non-zero bar once the plot area is known.
 */
#include "summary/ui/Grafico.h"

#include "app/AtomicFile.h"
#include "app/ui/FixedWindow.h"
#include "app/Formats.h"
#include "app/NoLinks.h"
#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "customers/ArchiveFile.h"
#include "reports/ui/Report.h"
#include "summary/ui/StatementPeriod.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <memory>

using MonthlyTakings::Result;

namespace {

const QColor kCurrentBar(0xe6, 0x7e, 0x22);
const QColor kCurrentText(0x6e, 0x2c, 0x00);
const QColor kPreviousBar(0xa9, 0xb4, 0xbd);
const QColor kPreviousText(0x4d, 0x56, 0x56);
// The space before the euro sign is non-breaking, so a wrapped text never separates an amount from
// its sign.
const QString kEuro = QStringLiteral("\u00A0\u20AC");
const QString kDash = QStringLiteral(" \u2014 ");
// The width of a picture's page in 1/96 inch: about that of the printed
// sheet, so that texts and chart keep their proportions.
constexpr double kPictureWidth = 1060.0;

const QString kNothing = QStringLiteral("Nel periodo selezionato non ci sono incassi.");
const QString kNothingToPrint = QStringLiteral(
    "Operazione di stampa non applicabile: il grafico non contiene nessun incasso.");
const QString kNothingToSave = QStringLiteral(
    "Operazione non applicabile: il grafico non contiene nessun incasso.");

// Gives the decimal comma to the axis labels and to the percentage change.
QLocale italian()
{
    return QLocale(QLocale::Italian, QLocale::Italy);
}

// Chart values and percentages need floating point, while the texts shown keep using
// Money::centsText on the exact cents.
double euros(Money::Cents cents)
{
    return double(cents) / 100.0;
}

QString amount(Money::Cents cents)
{
    return Money::centsText(cents) + kEuro;
}

// The step of the value axis: 1, 2, 2.5 or 5 times a power of ten, giving
// about five intervals up to top.
double niceStep(double top)
{
    // Precondition: top > 0, or log10 has no finite value; makeChart only calls it then. Example:
    // top 1150 gives rough 230 and power 100; 1 and 2 times 100 fall short, so the step is 250.
    const double rough = top / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10.0 * power;
}

QString periodText(const Statement::Request &request)
{
    // Filters are shown trimmed, and an empty one reads "tutti".
    const QString customer = Text::trimmed(request.customer);
    const QString code = Text::trimmed(request.code);
    return QStringLiteral("Periodo: dal ") + Text::trimmed(request.start) + QStringLiteral(" al ")
           + Text::trimmed(request.end) + QStringLiteral("   \u00B7   Cliente: ")
           + (customer.isEmpty() ? QStringLiteral("tutti") : customer)
           + QStringLiteral("   \u00B7   Codice prodotto / servizio: ")
           + (code.isEmpty() ? QStringLiteral("tutti") : code);
}

QString comparisonText(const Result &takings)
{
    const QString year = QString::number(takings.year - 1);
    if (!takings.previousYear)
        return QStringLiteral("Nel ") + year + QStringLiteral(" non risultano incassi da mettere a confronto.");
    QString text = QStringLiteral("Stesso periodo del ") + year + QStringLiteral(" (dal ")
                   + takings.yearBefore.start + QStringLiteral(" al ") + takings.yearBefore.end
                   + QStringLiteral("): ") + amount(takings.previousTotal);
    // This part is skipped when the previous total is zero, to avoid dividing by it. Example:
    // 1200,00 € against 1000,00 € gives 0.2, shown as "+20,0 %". A fall keeps the minus sign that
    // toString writes.
    if (takings.previousTotal > 0) {
        const double change = (euros(takings.total) - euros(takings.previousTotal)) / euros(takings.previousTotal);
        text += kDash + QStringLiteral("variazione: ") + (change >= 0 ? QStringLiteral("+") : QString())
                + italian().toString(change * 100.0, 'f', 1) + QStringLiteral("\u00A0%");
    }
    return text;
}

QString leftOutText(const Result &takings)
{
    QString text = Statement::leftOutWarning(takings.leftOut);
    // The double break is replaced first; the other way round it would become two newlines and
    // leave a blank line between the parts of the warning.
    text.replace(QStringLiteral("\n\r\n\r"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return text;
}

QString titleText(const Result &takings)
{
    return QStringLiteral("Andamento mensile degli incassi") + kDash + QStringLiteral("anno ")
           + QString::number(takings.year);
}

// The texts of the sheet, alike on screen, on paper and in the picture.
enum class Style { Title, Period, Empty, Total, Comparison, LeftOut, Footer };

struct Look {
    int pixels;
    bool bold;
    QRgb colour;
};

// This is the one table of sizes, weights and colours. Screen labels read it through textStyle and
// the painted page through textFont and textColour, so a change here reaches all three outputs.
Look lookOf(Style style)
{
    switch (style) {
    case Style::Title:
        return {21, true, 0xa04000};
    case Style::Period:
        return {13, false, 0x1b2631};
    case Style::Empty:
        return {15, true, 0x6e4a1f};
    case Style::Total:
        return {17, true, 0x1e8449};
    case Style::Comparison:
        return {13, false, 0x424949};
    case Style::LeftOut:
        return {12, false, 0x922b21};
    case Style::Footer:
        return {11, true, 0xffffff};
    }
    return {13, false, 0};
}

// Uses a pixel size rather than a point size: on a page of 96 units to the inch it matches the
// labels' pixels on screen.
QFont textFont(Style style)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(lookOf(style).pixels);
    font.setBold(lookOf(style).bold);
    return font;
}

QColor textColour(Style style)
{
    return QColor(lookOf(style).colour);
}

QString textStyle(Style style)
{
    const Look look = lookOf(style);
    return QStringLiteral("font-family: 'DejaVu Sans'; font-size: %1px; font-weight: %2; color: %3;")
        .arg(look.pixels)
        .arg(look.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(QColor(look.colour).name());
}

// The label has no parent until a layout places it in a widget, which then owns it.
QLabel *makeLabel(const char *name, const QString &text, const QString &style)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(style);
    return label;
}

// Without auto-default, a focused button in the dialog does not become the one that Enter presses.
QPushButton *makeButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The amounts written over the bars, in Italian notation: upright when
// they fit the bar's width, turned otherwise, inside the bar when there is
// no room above it.
class BarLabels {
public:
    // Chart and series are not owned here. The text items are children of the chart and are
    // deleted with it.
    BarLabels(QChart *chart, QBarSeries *series)
        : m_chart(chart)
        , m_series(series)
    {
    }

    // A month of zero gets no label. The item is only created here, with the current year's set in
    // bold and drawn over the bars; place() positions it.
    void add(int set, int category, Money::Cents cents, const QColor &colour)
    {
        if (cents == 0)
            return;
        auto *item = new QGraphicsSimpleTextItem(Money::centsText(cents), m_chart);
        QFont font = item->font();
        font.setPointSizeF(8.0);
        font.setBold(set == 0);
        item->setFont(font);
        item->setBrush(colour);
        item->setZValue(20);
        m_labels.append({item, set, category, euros(cents), colour});
    }

    void place()
    {
        const QRectF plot = m_chart->plotArea();
        const int sets = m_series->count();
        const double width = m_series->barWidth();
        for (const Label &label : m_labels) {
            // In category units, a category's bars share barWidth centred on its index, and each
            // set takes an equal part. Example: width 0.8, two sets, category 3, set 1: left 3.0,
            // right 3.4, label centred at 3.2.
            const double left = label.category - width / 2.0 + label.set * width / sets;
            const double right = left + width / sets;
            const QPointF end = m_chart->mapToPosition(QPointF((left + right) / 2.0, label.value), m_series);
            const QPointF base = m_chart->mapToPosition(QPointF((left + right) / 2.0, 0.0), m_series);
            // The same bar's width in pixels decides whether the text fits upright.
            const double barWidth = m_chart->mapToPosition(QPointF(right, 0.0), m_series).x()
                                    - m_chart->mapToPosition(QPointF(left, 0.0), m_series).x();
            const QRectF box = label.item->boundingRect();
            // Four pixels of slack let a text slightly wider than the bar stay upright; any wider
            // text is turned by -90 degrees.
            const bool upright = box.width() <= barWidth + 4.0;
            const double along = upright ? box.height() : box.width(); // the label's extent upwards
            const double across = upright ? box.width() : box.height();
            // A negative amount puts its label below the end of the bar.
            const bool up = label.value >= 0;
            // Above the end of the bar, or inside it when the plot has no room left.
            double from = up ? end.y() - 3.0 - along : end.y() + 3.0;
            bool inside = false;
            // The label moves inside only if the bar is taller than the label plus six pixels;
            // otherwise it stays above, even past the plot's top.
            if (up && from < plot.top() && base.y() - end.y() > along + 6.0) {
                from = end.y() + 3.0;
                inside = true;
            }
            // Inside the bar the text is white, and the stored colour is set again on every later
            // placement.
            label.item->setBrush(inside ? QColor(Qt::white) : label.colour);
            label.item->setRotation(upright ? 0.0 : -90.0);
            const double x = end.x() - across / 2.0;
            // A turned label's box runs upwards from its position.
            label.item->setPos(x, upright ? from : from + along);
            // Labels are hidden while the plot area is invalid rather than placed from its
            // coordinates.
            label.item->setVisible(plot.isValid());
        }
    }

private:
    // value is in euros, the unit of the bars, so mapToPosition can use it; colour is the one used
    // outside the bar.
    struct Label {
        QGraphicsSimpleTextItem *item;
        int set;
        int category;
        double value;
        QColor colour;
    };
    QChart *m_chart;
    QBarSeries *m_series;
    QList<Label> m_labels;
};

// The chart of the takings, ready for a view.
QChart *makeChart(const Result &takings, bool hover)
{
    // The caller owns the returned chart. hover adds tooltips, which only the screen wants; the
    // printed and saved chart is made with hover false.
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setLocale(italian());
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(6, 6, 6, 6));
    chart->legend()->setAlignment(Qt::AlignBottom);
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(10.0);
    chart->legend()->setFont(legendFont);

    auto *current = new QBarSet(QString::number(takings.year));
    current->setColor(kCurrentBar);
    current->setBorderColor(kCurrentBar.darker(115));
    auto *previous = new QBarSet(QString::number(takings.year - 1));
    previous->setColor(kPreviousBar);
    previous->setBorderColor(kPreviousBar.darker(115));
    // When the months cross a year boundary, each category name gets its year, so equal month
    // names stay apart.
    const bool spansYears = !takings.months.isEmpty() && takings.months.first().year != takings.months.last().year;
    // More than six months use the short month names.
    const bool shortNames = takings.months.size() > 6;
    QStringList categories;
    double top = 0.0;
    double bottom = 0.0;
    for (const MonthlyTakings::Month &month : takings.months) {
        *current << euros(month.current);
        *previous << euros(month.previous);
        QString name = MonthlyTakings::monthName(month.month, shortNames);
        if (spansYears)
            name += QLatin1Char(' ') + QString::number(month.year);
        categories.append(name);
        // Previous-year values enter the axis range only when those bars are shown. They are still
        // appended to their set, which is then deleted.
        top = std::max({top, euros(month.current), takings.previousYear ? euros(month.previous) : 0.0});
        bottom = std::min({bottom, euros(month.current), takings.previousYear ? euros(month.previous) : 0.0});
    }

    auto *series = new QBarSeries;
    // A single set gets narrower bars.
    series->setBarWidth(takings.previousYear ? 0.8 : 0.6);
    series->append(current);
    if (takings.previousYear)
        series->append(previous);
    else
        delete previous;
    chart->addSeries(series);

    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    axisX->setGridLineVisible(false);
    QFont axisFont = axisX->labelsFont();
    axisFont.setPointSizeF(10.0);
    axisX->setLabelsFont(axisFont);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);

    // Room above the tallest bar for its amount.
    const double span = std::max(top, -bottom);
    // The factor 1.15 gives that room. Example: top 1000, bottom 0 gives step niceStep(1150) =
    // 250, maximum 250 × ceil(1150 / 250) = 1250 and minimum 0. With every month at zero the step
    // is 20 and the axis runs from 0 to 100.
    const double step = span > 0 ? niceStep(span * 1.15) : 20.0;
    auto *axisY = new QValueAxis;
    axisY->setRange(bottom < 0 ? -step * std::ceil(-bottom * 1.15 / step) : 0.0,
                    top > 0 ? step * std::ceil(top * 1.15 / step) : (bottom < 0 ? 0.0 : 5 * step));
    axisY->setTickType(QValueAxis::TicksDynamic);
    // Anchoring the ticks at zero puts them on multiples of the step, on both sides of zero.
    axisY->setTickAnchor(0.0);
    axisY->setTickInterval(step);
    // Cents appear on the axis only when the step is below one euro.
    axisY->setLabelFormat(step < 1.0 ? QStringLiteral("%.2f \u20AC") : QStringLiteral("%.0f \u20AC"));
    axisY->setLabelsFont(axisFont);
    axisY->setGridLineColor(QColor(0xdd, 0xdd, 0xdd));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);

    // Shared, so that the lambda, which Qt copies, keeps the labels alive as long as the
    // connection exists, which ends with the chart.
    auto labels = std::make_shared<BarLabels>(chart, series);
    for (int i = 0; i < takings.months.size(); ++i) {
        labels->add(0, i, takings.months.at(i).current, kCurrentText);
        if (takings.previousYear)
            labels->add(1, i, takings.months.at(i).previous, kPreviousText);
    }
    // The labels are placed again on every change of the plot area, so they follow resizes.
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [labels] { labels->place(); });

    if (hover) {
        const QList<QBarSet *> sets = series->barSets();
        for (int s = 0; s < sets.size(); ++s) {
            // takings is captured by copy, so the tooltip does not depend on the caller's result.
            // s is 0 for the current set and 1 for the previous one, whose year is month.year - 1.
            QObject::connect(sets.at(s), &QBarSet::hovered, chart, [takings, s](bool on, int index) {
                // hovered fires with on false when the pointer leaves; an index outside the months
                // also hides the tooltip.
                if (!on || index < 0 || index >= takings.months.size()) {
                    QToolTip::hideText();
                    return;
                }
                const MonthlyTakings::Month &month = takings.months.at(index);
                const int cards = s == 0 ? month.currentCards : month.previousCards;
                QToolTip::showText(QCursor::pos(),
                                   MonthlyTakings::monthName(month.month) + QLatin1Char(' ')
                                       + QString::number(month.year - s) + QStringLiteral(": ")
                                       + amount(s == 0 ? month.current : month.previous)
                                       + (cards == 1 ? QStringLiteral(" (1 incasso)")
                                                     : QStringLiteral(" (%1 incassi)").arg(cards)));
            });
        }
    }
    return chart;
}

// What the window shows and what is saved and printed: title, period and
// filters, the chart, the totals and the cards left out.
struct Sheet {
    // These are plain pointers to widgets created by makeSheet; after it returns, the frame owns
    // the widgets through its layout.
    QFrame *frame = nullptr;
    QLabel *title = nullptr;
    QLabel *period = nullptr;
    QLabel *empty = nullptr;
    QChartView *view = nullptr;
    QLabel *total = nullptr;
    QLabel *comparison = nullptr;
    QLabel *leftOut = nullptr;
};

Sheet makeSheet(const Result &takings)
{
    Sheet sheet;
    sheet.frame = new QFrame;
    sheet.frame->setObjectName(QStringLiteral("panGrafico"));
    sheet.frame->setAttribute(Qt::WA_StyledBackground);

    sheet.title = makeLabel("lblTitolo", titleText(takings), textStyle(Style::Title));
    sheet.period = makeLabel("lblPeriodo", periodText(takings.request), textStyle(Style::Period));
    sheet.empty = makeLabel("lblVuoto", kNothing, textStyle(Style::Empty));
    sheet.empty->setAlignment(Qt::AlignCenter);
    // The empty-period notice shows only when no card was counted, and the left-out text only when
    // some card was left out.
    sheet.empty->setVisible(takings.cards == 0);

    sheet.view = new QChartView(makeChart(takings, true));
    sheet.view->setObjectName(QStringLiteral("chtAndamento"));
    sheet.view->setRenderHint(QPainter::Antialiasing);
    sheet.view->setFrameShape(QFrame::NoFrame);
    sheet.view->setBackgroundBrush(Qt::white);
    sheet.view->setMinimumHeight(260);

    sheet.total = makeLabel("lblTotale", TfrmGrafico::totalText(takings), textStyle(Style::Total));
    sheet.comparison = makeLabel("lblConfronto", comparisonText(takings), textStyle(Style::Comparison));
    sheet.leftOut = makeLabel("lblEscluse", leftOutText(takings), textStyle(Style::LeftOut));
    sheet.leftOut->setWordWrap(true);
    sheet.leftOut->setVisible(!takings.leftOut.isEmpty());

    auto *layout = new QVBoxLayout(sheet.frame);
    layout->setContentsMargins(18, 12, 18, 12);
    layout->setSpacing(6);
    layout->addWidget(sheet.title);
    layout->addWidget(sheet.period);
    layout->addWidget(sheet.empty);
    // Stretch 1 gives the chart all the height that the texts do not need.
    layout->addWidget(sheet.view, 1);
    layout->addWidget(sheet.total);
    layout->addWidget(sheet.comparison);
    layout->addWidget(sheet.leftOut);
    return sheet;
}

// The same sheet drawn on a page (paper or picture) in units of 1/96 inch:
// the texts as text and the chart as drawings, so that a printout stays
// sharp at any size.
void paintPage(QPainter &painter, const QRectF &area, const Result &takings, const QString &footer)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    double y = area.top();
    // Draws word-wrapped text in what remains of the area from y, then moves y below it by its
    // measured height plus four units.
    const auto line = [&](const QString &text, Style style, int flags = Qt::AlignLeft) {
        painter.setFont(textFont(style));
        painter.setPen(textColour(style));
        const QRectF room(area.left(), y, area.width(), area.bottom() - y);
        const QRectF used = painter.boundingRect(room, flags | Qt::TextWordWrap, text);
        painter.drawText(room, flags | Qt::TextWordWrap, text);
        y += used.height() + 4.0;
    };

    // What goes under the chart is measured first: the chart takes the rest.
    double below = 0.0;
    // Uses the metrics of the painter's device, so the heights match what line() draws. The tall
    // rectangle lets the text wrap without being cut.
    const auto measure = [&](const QString &text, Style style) {
        const QFontMetricsF metrics(textFont(style), painter.device());
        below += metrics.boundingRect(QRectF(0, 0, area.width(), 10000), Qt::TextWordWrap, text).height() + 4.0;
    };
    measure(TfrmGrafico::totalText(takings), Style::Total);
    measure(comparisonText(takings), Style::Comparison);
    if (!takings.leftOut.isEmpty())
        measure(leftOutText(takings), Style::LeftOut);
    // The printout passes a footer and gets a 24-unit bar at the bottom; the picture passes none.
    const double footerHeight = footer.isEmpty() ? 0.0 : 24.0;

    line(titleText(takings), Style::Title);
    line(periodText(takings.request), Style::Period);
    if (takings.cards == 0)
        line(kNothing, Style::Empty, Qt::AlignHCenter);
    y += 4.0;
    // The chart takes the height left after the texts, the footer and a 10-unit gap, but never
    // less than 120. Example: area 0 to 700, y 80, below 90 and footer 24 give a height of 496.
    const QRectF chartArea(area.left(), y, area.width(),
                           std::max(120.0, area.bottom() - y - below - footerHeight - 10.0));

    // The scene owns the chart once it is added, and deletes it when the scene goes out of scope
    // at the end of this function.
    QGraphicsScene scene;
    QChart *chart = makeChart(takings, false);
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), chartArea.size()));
    // The chart lays itself out through posted events.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    // Maps the chart's own rectangle at the origin onto chartArea on the page.
    scene.render(&painter, chartArea, QRectF(QPointF(0, 0), chartArea.size()));
    y = chartArea.bottom() + 6.0;

    line(TfrmGrafico::totalText(takings), Style::Total);
    line(comparisonText(takings), Style::Comparison);
    if (!takings.leftOut.isEmpty())
        line(leftOutText(takings), Style::LeftOut);
    // The footer is drawn at the bottom of the area, not at y.
    if (!footer.isEmpty()) {
        const QRectF bar(area.left(), area.bottom() - footerHeight, area.width(), footerHeight);
        painter.fillRect(bar, QColor(0x70, 0x80, 0x90));
        painter.setFont(textFont(Style::Footer));
        painter.setPen(Qt::white);
        painter.drawText(bar, Qt::AlignCenter, footer);
    }
    painter.restore();
}

} // namespace

TfrmGrafico::TfrmGrafico(QWidget *owner, const Result &takings)
    : QDialog(owner)
    , m_takings(takings)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmGrafico"));
    setWindowTitle(QStringLiteral(" Andamento mensile degli incassi"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);

    const Sheet sheet = makeSheet(m_takings);
    lblTitolo = sheet.title;
    lblPeriodo = sheet.period;
    lblVuoto = sheet.empty;
    chtAndamento = sheet.view;
    lblTotale = sheet.total;
    lblConfronto = sheet.comparison;
    lblEscluse = sheet.leftOut;

    btnStampa = makeButton("btnStampa", QStringLiteral("Stampa"));
    btnStampa->setToolTip(QStringLiteral("Stampa il grafico su un foglio A4 orizzontale."));
    connect(btnStampa, &QPushButton::clicked, this, &TfrmGrafico::btnStampaClick);
    btnSalvaImmagine = makeButton("btnSalvaImmagine", QStringLiteral("Salva immagine..."));
    btnSalvaImmagine->setToolTip(QStringLiteral("Salva il grafico come immagine PNG, da allegare a un messaggio o "
                                                "a un documento."));
    connect(btnSalvaImmagine, &QPushButton::clicked, this, &TfrmGrafico::btnSalvaImmagineClick);
    btnChiudi = makeButton("btnChiudi", QStringLiteral("Chiudi"));
    btnChiudi->setToolTip(QStringLiteral("Chiude il grafico e torna al riepilogo."));
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmGrafico::btnChiudiClick);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(btnStampa);
    buttons->addWidget(btnSalvaImmagine);
    buttons->addWidget(btnChiudi);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);
    outer->addWidget(sheet.frame, 1);
    outer->addLayout(buttons);

    setTabOrder(btnStampa, btnSalvaImmagine);
    setTabOrder(btnSalvaImmagine, btnChiudi);
    // Focus starts on Chiudi, and Tab runs through Stampa, Salva immagine and Chiudi in that
    // order.
    btnChiudi->setFocus(Qt::OtherFocusReason);
    // As large as the chart wants, but never past a small screen.
    QSize size(1120, 740);
    // Uses the owner's screen, or the primary screen when there is no owner. Example: an available
    // 1366 × 728 limits the size to 1297 × 655, so the dialog opens at 1120 × 655.
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(QSize(room.width() * 95 / 100, room.height() * 90 / 100));
    }
    resize(size);
    FixedWindow::centre(this, owner);
    Theme::apply(this, Theme::Look::Chart);
}

TfrmGrafico::~TfrmGrafico() = default;

void TfrmGrafico::open(QWidget *owner, const Statement::Request &request)
{
    Result takings;
    // On an ArchiveError the cursor is restored before the message and no window opens. On success
    // it is restored before the dialog is built, and the dialog lives on the stack while it is
    // shown modally.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        takings = MonthlyTakings::fromRegister(request);
    } catch (const ArchiveError &) {
        QApplication::restoreOverrideCursor();
        MessageBox::plain(owner, StatementPeriod::ArchiveErrorText);
        return;
    }
    QApplication::restoreOverrideCursor();
    TfrmGrafico chart(owner, takings);
    Interaction::current().showModal(&chart);
}

// Shared by the screen label and the painted page, so both write the same total line.
QString TfrmGrafico::totalText(const Result &takings)
{
    return QStringLiteral("Totale: ") + amount(takings.total) + kDash + QStringLiteral("media mensile: ")
           + amount(takings.monthlyAverage());
}

// The page is 1060 units wide for any picture at least 1060 pixels wide, since scale = width /
// 1060; 2120 pixels give scale 2. A narrower picture keeps scale 1 and gets a narrower page, and
// the 18 and 14 unit margins leave a white border.
QImage TfrmGrafico::picture(const QSize &size) const
{
    // Drawn on a page of 1/96 inch units, then enlarged to the picture's
    // size, so that it looks like the printed sheet.
    const double scale = std::max(1.0, size.width() / kPictureWidth);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    const QRectF page(0, 0, size.width() / scale, size.height() / scale);
    paintPage(painter, page.adjusted(18, 14, -18, -14), m_takings, QString());
    painter.end();
    return image;
}

void TfrmGrafico::btnStampaClick()
{
    // An empty result gives a warning instead of a blank page.
    if (m_takings.empty()) {
        MessageBox::warning(this, kNothingToPrint);
        return;
    }
    // A4 landscape with 10 mm margins is only the proposal: choosePrinter may change it, and a
    // false return ends the method without printing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Andamento mensile degli incassi"));
    printer.setCreator(Report::MakerName);
    printer.setCopyCount(1);
    if (!Interaction::current().choosePrinter(this, &printer))
        return;
    // The page is drawn in the units of the screen (96 to the inch), where
    // the chart measures its texts; paper keeps it all as drawings and text.
    printer.setResolution(96);

    QPainter painter;
    // A failed begin throws Report::ReportError. The text names the output file when printing to
    // one, otherwise the printer, or says that no printer is available.
    if (!painter.begin(&printer)) {
        if (!printer.outputFileName().isEmpty())
            throw Report::ReportError(QStringLiteral("Impossibile scrivere il file \"%1\".")
                                          .arg(QDir::toNativeSeparators(printer.outputFileName())));
        const QString name = printer.printerName();
        throw Report::ReportError(name.isEmpty()
                                      ? QStringLiteral("Impossibile stampare: nessuna stampante disponibile.")
                                      : QStringLiteral("Impossibile stampare sulla stampante \"%1\".").arg(name));
    }
    // This is the printable rectangle in 96-dpi units. The painter's origin already lies at its
    // top-left corner, so the page is drawn from (0, 0).
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // Only the printout gets the footer with the printing time.
    paintPage(painter, QRectF(QPointF(0, 0), area.size()), m_takings, Report::printedOn(Report::now()));
    if (!painter.end())
        throw Report::ReportError(QStringLiteral("La stampa non \u00E8 stata completata."));
}

void TfrmGrafico::btnSalvaImmagineClick()
{
    if (m_takings.empty()) {
        MessageBox::warning(this, kNothingToSave);
        return;
    }
    // The proposed name carries the year and lies in the program's folder.
    const QString proposed = ProgramFolder::filePath(
        QStringLiteral("Andamento_incassi_%1.png").arg(m_takings.year));
    QString path = Interaction::current().saveFileName(this, QStringLiteral("Salva immagine del grafico"), proposed,
                                                       QStringLiteral("Immagini PNG (*.png)"));
    if (path.isEmpty())
        return;
    // A name ending in ".PNG" is kept as it is; any other name gets ".png" appended.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");

    // The picture is encoded in memory first, so the file is replaced in one step and only once
    // the PNG exists. A failed encoding gives a default AtomicFile::Result instead of touching the
    // file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool encoded = picture().save(&buffer, "PNG");
    const QString shown = QDir::toNativeSeparators(path);
    const AtomicFile::Result saved = encoded ? AtomicFile::replace(path, bytes) : AtomicFile::Result();
    // A path through a link is refused with its own text, checked before the general failure.
    if (saved.throughLink) {
        MessageBox::plain(this, NoLinks::refusalText(path));
        return;
    }
    if (!saved) {
        MessageBox::plain(this, QStringLiteral("Attenzione: il sistema non permette di salvare l'immagine nel file \"")
                                    + shown + QStringLiteral("\".\n\r\n\rAccertarsi che la cartella esista, di "
                                                             "possedere i privilegi di scrittura e che il disco non "
                                                             "sia pieno."));
        return;
    }
    MessageBox::plain(this, QStringLiteral("L'immagine del grafico \u00E8 stata salvata nel file \"") + shown
                                + QStringLiteral("\"."));
}

void TfrmGrafico::btnChiudiClick()
{
    // reject() closes the dialog, and open() then returns.
    reject();
}
