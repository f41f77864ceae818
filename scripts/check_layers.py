#!/usr/bin/env python3
"""Checks that includes go one way: down the modules, and down the topic
folders inside each module.

The order is the README's: the modules in the "## Layout" table, lowest first,
and for each module its "`<Module>/` by topic:" table, lowest first (folders
named in one row share a rank). A file may include its own module and topic
folder and any listed below them; anything above fails, naming the file, the
line and the include. A module with two or more topic folders must have a
topic table that lists every one of them. Tests may include any topic folder
of their own module, but no module above it.

Usage: check_layers.py [source folder]   (default: the folder above scripts/)
"""
import os
import re
import sys

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([A-Za-z0-9_]+)/([^">]+)[">]')
FOLDER_CELL = re.compile(r"`([A-Za-z0-9_]+)/[^`]*`")


def table_after(lines, start):
    """The first-cell folder groups of the Markdown table that starts after line `start`."""
    rows = []
    i = start + 1
    while i < len(lines) and not lines[i].lstrip().startswith("|"):
        if lines[i].startswith("#"):
            return rows
        i += 1
    while i < len(lines) and lines[i].lstrip().startswith("|"):
        cells = lines[i].strip().strip("|").split("|")
        names = FOLDER_CELL.findall(cells[0]) if cells else []
        if names:
            rows.append(names)
        i += 1
    return rows


def ranks(rows):
    return {name: rank for rank, names in enumerate(rows) for name in names}


def read_order(readme_path):
    with open(readme_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    layout = next((i for i, line in enumerate(lines) if line.strip() == "## Layout"), None)
    if layout is None:
        sys.exit(f"{readme_path}: no \"## Layout\" section with the module table")
    modules = ranks(table_after(lines, layout))
    topics = {}
    heading = re.compile(r"^`([A-Za-z0-9_]+)/` by topic")
    for i, line in enumerate(lines):
        m = heading.match(line.strip())
        if m:
            topics[m.group(1)] = ranks(table_after(lines, i))
    return modules, topics


def is_module(root, name):
    cmake = os.path.join(root, name, "CMakeLists.txt")
    if not os.path.isfile(cmake):
        return False
    with open(cmake, encoding="utf-8") as f:
        return "tavik_module(" in f.read()


def topic_folders(root, module):
    path = os.path.join(root, module)
    return sorted(
        d for d in os.listdir(path)
        if d != "tests" and os.path.isdir(os.path.join(path, d)) and has_sources(os.path.join(path, d)))


def has_sources(folder):
    for _, _, files in os.walk(folder):
        if any(f.endswith(SOURCE_EXTENSIONS) for f in files):
            return True
    return False


def source_files(root, module):
    for folder, dirs, files in os.walk(os.path.join(root, module)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.join(folder, name)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    readme = os.path.join(root, "README.md")
    module_rank, topic_tables = read_order(readme)
    modules = sorted(d for d in os.listdir(root) if is_module(root, d))
    faults = []

    for module in modules:
        if module not in module_rank:
            faults.append(f"{module}/: a module missing from README.md's layout table")
    for module in modules:
        folders = topic_folders(root, module)
        topic_rank = topic_tables.get(module, {}) if len(folders) > 1 else {}
        if len(folders) > 1:
            if module not in topic_tables:
                faults.append(f"{module}/: {len(folders)} topic folders but no \"`{module}/` by topic:\" "
                              "table in README.md")
                continue
            for folder in folders:
                if folder not in topic_rank:
                    faults.append(f"{module}/{folder}/: a topic folder missing from README.md's {module} table")

        for path in source_files(root, module):
            rel = os.path.relpath(path, root)
            parts = rel.split(os.sep)
            own_topic = parts[1] if len(parts) > 2 else None
            in_tests = own_topic == "tests"
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target, rest = m.group(1), m.group(2)
                    include = f"{target}/{rest}"
                    if target != module and target in module_rank and module in module_rank:
                        if module_rank[target] > module_rank[module]:
                            faults.append(f"{rel}:{number}: includes {include}, but {target} sits above "
                                          f"{module} in README.md's module table")
                        continue
                    if target != module or in_tests or not topic_rank or own_topic not in topic_rank:
                        continue
                    topic = rest.split("/")[0]
                    if topic in topic_rank and topic_rank[topic] > topic_rank[own_topic]:
                        faults.append(f"{rel}:{number}: includes {include}, but {module}/{topic}/ sits above "
                                      f"{module}/{own_topic}/ in README.md's {module} table")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    print(f"layer order holds for {len(modules)} module(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
