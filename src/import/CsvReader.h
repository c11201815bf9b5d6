#pragma once

#include "import/TableReader.h"

#include <QByteArray>
#include <QStringDecoder>

// A CSV or TXT table: UTF-8 with or without a byte-order mark, otherwise
// Windows-1252 (Excel's Italian CSV), decided by checking every byte of the
// file before the first row is read; the separator (";", ",", tab or "|")
// is the one found, outside quotes, most evenly in the first lines. Quoted
// fields may hold doubled quotes, separators and line breaks; lines end in
// CRLF or LF.
class CsvReader : public TableReader {
public:
    enum class Encoding { Utf8, Utf8WithBom, Windows1252 };

    // device: open for reading and seekable; kept by reference.
    explicit CsvReader(QIODevice &device);

    // Checks the bytes and finds the separator; false (error() says why)
    // when the bytes are not text in a known encoding.
    bool start();

    bool next(QStringList &row) override;
    int progress() const override;

    Encoding encoding() const { return m_encoding; }
    QChar separator() const { return m_separator; }

private:
    bool fill();
    QChar separatorOf(const QString &sample) const;

    QIODevice &m_device;
    qint64 m_size = 0;
    Encoding m_encoding = Encoding::Utf8;
    QChar m_separator = QLatin1Char(';');
    QStringDecoder m_utf8;
    QString m_text;    // decoded and not yet parsed
    qsizetype m_at = 0;
    bool m_end = false;
};
