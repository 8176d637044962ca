"""The links of the README and of the pages under docs/: every relative
link and image resolves to a file or folder of the tree, every anchor to a
heading of its page, and every page under docs/ is reachable from the
README in at most two clicks.

    check_links.py SOURCE_DIR

Links are the Markdown forms [text](target) and ![alt](target), outside
fenced code blocks and inline code; http(s) and mailto targets are not
followed. Anchors are matched to headings as GitHub makes them: the
heading's text in lower case, without punctuation but hyphens, spaces
turned into hyphens, a repeated heading numbered -1, -2, ...
Prints each fault with the page and line, and exits 1 if there is one.
"""
import re
import sys
from collections import deque
from pathlib import Path

LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^\s*(```|~~~)")
INLINE_CODE = re.compile(r"`[^`]*`")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
MOST_CLICKS = 2


def prose_lines(path):
    """(line number, text) of the lines outside fenced code blocks."""
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def slug(heading):
    text = INLINE_CODE.sub(lambda m: m.group(0)[1:-1], heading)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link's text
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    """The anchors GitHub gives the headings of a Markdown page."""
    found, seen = set(), {}
    for _, line in prose_lines(path):
        match = HEADING.match(line)
        if match:
            base = slug(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
    return found


def links(path):
    """(line number, target) of every link of a page."""
    for number, line in prose_lines(path):
        for match in LINK.finditer(INLINE_CODE.sub("", line)):
            yield number, match.group(1)


def check(source):
    faults = []
    readme = source / "README.md"
    pages = [readme] + sorted((source / "docs").glob("*.md"))
    anchor_cache = {}
    linked_pages = {}
    for page in pages:
        targets = []
        for number, target in links(page):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # http:, https:, mailto:
            name, _, anchor = target.partition("#")
            resolved = (page.parent / name).resolve() if name else page.resolve()
            where = f"{page.relative_to(source)}, line {number}: {target}"
            if not resolved.exists():
                faults.append(f"{where}: no such file")
                continue
            try:
                resolved.relative_to(source.resolve())
            except ValueError:
                faults.append(f"{where}: leads outside the tree")
                continue
            if anchor:
                if resolved.suffix != ".md":
                    faults.append(f"{where}: an anchor into a page that is not Markdown")
                else:
                    known = anchor_cache.setdefault(resolved, anchors(resolved))
                    if anchor not in known:
                        faults.append(f"{where}: no heading makes the anchor #{anchor}")
            if resolved.suffix == ".md":
                targets.append(resolved)
        linked_pages[page.resolve()] = targets

    # Breadth first from the README: the clicks each page takes.
    clicks = {readme.resolve(): 0}
    queue = deque([readme.resolve()])
    while queue:
        page = queue.popleft()
        for target in linked_pages.get(page, []):
            if target not in clicks:
                clicks[target] = clicks[page] + 1
                queue.append(target)
    for page in pages[1:]:
        reached = clicks.get(page.resolve())
        name = page.relative_to(source)
        if reached is None:
            faults.append(f"{name}: no page links it (from the README)")
        elif reached > MOST_CLICKS:
            faults.append(f"{name}: {reached} clicks from the README, more than {MOST_CLICKS}")
    return faults


def main(source):
    faults = check(Path(source))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
