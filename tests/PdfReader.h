#pragma once

// Reads a PDF back with poppler-utils (pdftotext, pdfinfo), the way a person
// would see it: its text, its pages and its document information.

#include <algorithm>

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace PdfReader {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of pages first..last (from 1; 0 for all) keeping the layout, so
// that each row of a page is one line.
inline QString text(const QString &file, int first = 0, int last = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    return run(QStringLiteral("pdftotext"), arguments << file << QStringLiteral("-"));
}

// The document information field ("Title", "Pages", "Page size", ...).
inline QString info(const QString &file, const QString &field)
{
    const QString out = run(QStringLiteral("pdfinfo"), {file});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(out);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

inline int pages(const QString &file)
{
    return info(file, QStringLiteral("Pages")).toInt();
}

// The table of the fonts the document uses (pdffonts).
inline QString fonts(const QString &file)
{
    return run(QStringLiteral("pdffonts"), {file});
}

// The document's XMP metadata.
inline QString metadata(const QString &file)
{
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), file});
}

// One word on the page with its box in points.
struct Word {
    QString text;
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

// The words of pages first..last (from 1; 0 for all).
inline QList<Word> words(const QString &file, int first = 0, int last = 0)
{
    QStringList arguments{QStringLiteral("-bbox")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    const QString out = run(QStringLiteral("pdftotext"), arguments << file << QStringLiteral("-"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> result;
    auto it = word.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        result.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return result;
}

// The words on the same row as the first word with that text, left to right.
inline QList<Word> row(const QList<Word> &all, const QString &firstWord)
{
    QList<Word> result;
    for (const Word &w : all) {
        if (w.text != firstWord)
            continue;
        const double middle = (w.yMin + w.yMax) / 2;
        for (const Word &other : all) {
            if (other.yMin < middle && other.yMax > middle)
                result.append(other);
        }
        std::sort(result.begin(), result.end(),
                  [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
        break;
    }
    return result;
}

// The lines of a text with their trailing blanks removed.
inline QStringList lines(const QString &text)
{
    QStringList result;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        result.append(line);
    }
    return result;
}

} // namespace PdfReader
