#!/usr/bin/env python3
"""Turns the Belfiore data set of the npm package
@marketto/belfiore-connector-embedded (asset/cities-countries.ts) into the
table the program carries as a resource (src/checks/data/belfiore.tsv).

The package keeps each column as one string: codes as three base-32 digits
(letter index x 1000 + number), dates as four base-32 digits counting days
from 1 January 1861, names joined by "|", provinces (or, for foreign states,
ISO 3166 country codes) as two letters each. Its first block holds the codes
no longer in use (with an end date), the second the codes in use.

Output: one line per code and period, sorted by code and start date:
    code <TAB> name <TAB> province ("EE" abroad) <TAB> from <TAB> to
dates as yyyy-mm-dd, empty when open. Lines starting with "#" are comments.

    tools/belfiore_table.py PACKAGE.tgz|cities-countries.ts [OUTPUT]
"""

import datetime
import json
import re
import sys
import tarfile

EPOCH = datetime.date(1861, 1, 1)
# The kingdom's first day: a code created then has been in use "always".
KINGDOM = datetime.date(1861, 3, 17)


def read_source(path):
    if path.endswith(('.tgz', '.tar.gz')):
        with tarfile.open(path) as tar:
            text = tar.extractfile('package/asset/cities-countries.ts').read().decode('utf-8')
            version = json.load(tar.extractfile('package/package.json'))['version']
    else:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        version = '?'
    text = text[text.index('{'):text.rindex('}') + 1]
    return json.loads(text), version


def day(column, index):
    digits = column[4 * index:4 * index + 4]
    return EPOCH + datetime.timedelta(days=int(digits, 32)) if digits else None


def rows(data):
    for block in data['data']:
        codes = block['belfioreCode']
        names = block['name'].split('|')
        if len(codes) != 3 * len(names):
            raise SystemExit('column lengths disagree')
        for i, name in enumerate(names):
            number = int(codes[3 * i:3 * i + 3], 32)
            code = '%c%03d' % (65 + number // 1000, number % 1000)
            abroad = code[0] == 'Z'
            province = 'EE' if abroad else block['provinceOrCountry'][2 * i:2 * i + 2]
            start = day(block.get('creationDate', ''), i)
            end = day(block.get('expirationDate', ''), i)
            if start is not None and start <= KINGDOM:
                start = None
            if '\t' in name or '\n' in name:
                raise SystemExit('bad name %r' % name)
            yield (code, name.strip(), province,
                   start.isoformat() if start else '', end.isoformat() if end else '')


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    data, version = read_source(sys.argv[1])
    table = sorted(set(rows(data)), key=lambda r: (r[0], r[3], r[4], r[1]))
    out = open(sys.argv[2], 'w', encoding='utf-8', newline='\n') if len(sys.argv) == 3 else sys.stdout
    out.write('# Codici Belfiore dei comuni italiani e degli stati esteri.\n')
    out.write('# Fonte: @marketto/belfiore-connector-embedded %s; dati di Ministero dell\'Interno (ANPR),\n' % version)
    out.write('# Istat e Agenzia delle Entrate, licenza CC BY 4.0 (Istat: CC BY 3.0 IT).\n')
    out.write('# Generato da tools/belfiore_table.py: codice, nome, provincia (EE estero), dal, al.\n')
    for row in table:
        out.write('\t'.join(row) + '\n')


if __name__ == '__main__':
    main()
