#!/usr/bin/env python3
"""Checks that every relative link of the documentation resolves: the file it names exists, and
an anchor (#heading) names a heading of that file, spelt as GitHub spells its anchors. Reads
README.md, docs/*.md and bench/README.md under SOURCE_DIR; code blocks and code spans hold no
links. Prints one line per broken link and exits 1 when there is any.

    links.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

FENCE = re.compile(r"^\s*```")
CODE_SPAN = re.compile(r"`[^`]*`")
# [text](target) and ![alt](target); the text may hold code spans, removed before.
LINK = re.compile(r"\]\(([^()\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(path):
    """The lines of a Markdown file outside fenced code blocks, with their numbers."""
    inside = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            yield number, line


def anchor_of(heading):
    """GitHub's anchor of a heading: lower case, punctuation dropped, spaces as hyphens."""
    text = heading.replace("`", "").lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    seen = {}
    result = set()
    for _, line in prose_lines(path):
        match = HEADING.match(line)
        if not match:
            continue
        anchor = anchor_of(match.group(1))
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        result.add(anchor if count == 0 else f"{anchor}-{count}")
    return result


def broken_links(source, checked):
    files = [source / "README.md", *sorted((source / "docs").glob("*.md"))]
    if (source / "bench" / "README.md").exists():
        files.append(source / "bench" / "README.md")
    cache = {}
    for path in files:
        for number, line in prose_lines(path):
            for target in LINK.findall(CODE_SPAN.sub("", line)):
                if EXTERNAL.match(target):
                    continue
                checked.append(target)
                name, _, anchor = target.partition("#")
                linked = (path.parent / name).resolve() if name else path
                where = f"{path.relative_to(source)}:{number}: {target}"
                if not linked.exists():
                    yield f"{where}: no such file"
                elif anchor:
                    if linked.suffix != ".md":
                        yield f"{where}: an anchor into a file that is no Markdown"
                    elif anchor not in cache.setdefault(linked, anchors(linked)):
                        yield f"{where}: no heading #{anchor} in {linked.name}"


def main():
    source = Path(sys.argv[1]).resolve()
    checked = []
    faults = list(broken_links(source, checked))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} broken links")
        return 1
    print(f"all {len(checked)} relative links resolve")
    return 0


if __name__ == "__main__":
    sys.exit(main())
