#include "lists/ListFind.h"

namespace ListFind {

bool contains(const QString &line, const QString &loweredKey)
{
    const qsizetype m = loweredKey.size();
    if (m == 0 || m > line.size())
        return false;
    const QChar *hay = line.constData();
    const QChar *key = loweredKey.constData();
    const qsizetype last = line.size() - m;
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype j = 0;
        for (; j < m; ++j) {
            char16_t c = hay[i + j].unicode();
            if (c >= u'A' && c <= u'Z')
                c += 32;
            if (c != key[j].unicode())
                break;
        }
        if (j == m)
            return true;
    }
    return false;
}

int next(const std::vector<ListEntry> &entries, int selected, const QString &loweredKey,
         bool sameKey)
{
    const int count = int(entries.size());
    if (count == 0 || loweredKey.isEmpty())
        return -1;
    // A new key starts at the first line; the same key starts at the
    // selected line. Either way the start line is tested last.
    const int start = sameKey ? qBound(0, selected, count - 1) : count - 1;
    for (int step = 1; step <= count; ++step) {
        const int row = (start + step) % count;
        if (contains(entries[row].line, loweredKey))
            return row;
    }
    return -1;
}

} // namespace ListFind
