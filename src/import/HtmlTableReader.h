#pragma once

#include "import/TableReader.h"

#include <QStringDecoder>

// The rows of an HTML table, as the program's own exports write them
// ("Clienti.xls", "Registro_Operazioni.xls": one line of HTML with
// spreadsheet markup in Windows-1252). Each <tr> is a row and each <td> or
// <th> a cell; entities are decoded, <br> is a line break, other markup
// inside a cell is dropped. A "<" or "&" that starts no tag or entity is
// text, as in the exports of earlier versions, which did not escape them.
class HtmlTableReader : public TableReader {
public:
    // device: open for reading; kept by reference.
    explicit HtmlTableReader(QIODevice &device);

    bool start();
    bool next(QStringList &row) override;
    int progress() const override;

    static QString decodeEntities(const QString &text);

private:
    bool fill();

    QIODevice &m_device;
    qint64 m_size = 0;
    bool m_utf8 = false;
    QStringDecoder m_decoder;
    QString m_text;
    qsizetype m_at = 0;
    bool m_end = false;
};
