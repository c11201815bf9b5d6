#!/usr/bin/env python3
"""The include graph of the sources, folder by folder.

Lists every folder-level include edge (how many #include lines cross from
one folder into another), the folders and the units (a .h with its .cpp)
that lie on include cycles, and fails (exit status 1) when

  - two folders include each other, directly or round a longer cycle;
  - a file of the logic library (any folder that is not named "ui" and is
    not below one) includes a file of a "ui" folder;
  - a file of the logic library includes a Qt header that QtCore does not
    provide (given --qtcore, the QtCore include folder).

Usage: include_graph.py SRC_DIR [--qtcore QTCORE_INCLUDE_DIR] [--quiet]
"""

import argparse
import os
import re
import sys
from collections import defaultdict

LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ANGLE_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc')


def is_ui(folder):
    return 'ui' in folder.split('/')


def folder_of(path):
    folder = os.path.dirname(path)
    return folder if folder else '.'


def unit_of(path):
    return os.path.splitext(path)[0]


def read_sources(src):
    files = {}
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                full = os.path.join(root, name)
                rel = os.path.relpath(full, src).replace(os.sep, '/')
                with open(full, encoding='utf-8', errors='replace') as f:
                    files[rel] = f.read()
    return files


def resolve(files, including, target):
    """The source an include names: from the source root, else beside the file."""
    if target in files:
        return target
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, '/')
    return beside if beside in files else None


def strongly_connected(nodes, edges):
    """Tarjan's algorithm, iterative; returns the components of more than one node."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    found = []
    counter = [0]

    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('src')
    parser.add_argument('--qtcore', help='the QtCore include folder')
    parser.add_argument('--quiet', action='store_true', help='print the figures and the faults only')
    args = parser.parse_args()

    files = read_sources(args.src)
    if not files:
        print(f'no sources under {args.src}')
        return 1

    qtcore_headers = None
    if args.qtcore:
        qtcore_headers = set(os.listdir(args.qtcore))

    faults = []
    folder_edges = defaultdict(int)   # (from, to) -> include lines
    unit_edges = defaultdict(set)
    units = set()
    cross_lines = 0

    for path, text in sorted(files.items()):
        here = folder_of(path)
        unit = unit_of(path)
        units.add(unit)
        for target in LOCAL_INCLUDE.findall(text):
            included = resolve(files, path, target)
            if included is None:
                continue  # generated files (moc) and the like
            there = folder_of(included)
            if unit_of(included) != unit:
                unit_edges[unit].add(unit_of(included))
            if there != here:
                folder_edges[(here, there)] += 1
                cross_lines += 1
            if not is_ui(here) and here != '.' and is_ui(there):
                faults.append(f'logic includes ui: {path} -> {included}')
        if qtcore_headers is not None and not is_ui(here) and here != '.':
            for header in ANGLE_INCLUDE.findall(text):
                name = header.split('/')[-1]
                module = header.split('/')[0] if '/' in header else None
                if module is not None and module.startswith('Qt') and module != 'QtCore':
                    faults.append(f'logic includes {module}: {path} <{header}>')
                elif module is None and name.startswith('Q') and name not in qtcore_headers:
                    faults.append(f'logic includes a Qt header outside QtCore: {path} <{header}>')

    folders = {folder_of(p) for p in files}
    folder_graph = defaultdict(set)
    for (a, b) in folder_edges:
        folder_graph[a].add(b)
    folder_cycles = strongly_connected(folders, folder_graph)
    unit_cycles = strongly_connected(units, unit_edges)
    for cycle in folder_cycles:
        faults.append('folders include each other: ' + ', '.join(cycle))

    units_in_cycles = sum(len(c) for c in unit_cycles)
    files_in_cycles = sum(1 for p in files if any(unit_of(p) in c for c in unit_cycles))

    if not args.quiet:
        print('Folder-level include graph (include lines from -> to):')
        for (a, b), count in sorted(folder_edges.items()):
            print(f'  {a} -> {b}  ({count})')
        print()
    print(f'folders: {len(folders)}, units: {len(units)}, files: {len(files)}')
    print(f'cross-folder edges: {len(folder_edges)} folder pairs, {cross_lines} include lines')
    print(f'folders on cycles: {sum(len(c) for c in folder_cycles)}')
    print(f'units on include cycles: {units_in_cycles} ({files_in_cycles} files)')
    for cycle in unit_cycles:
        print('  cycle: ' + ', '.join(cycle))
    for fault in faults:
        print('FAULT: ' + fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
