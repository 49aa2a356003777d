#!/usr/bin/env python3
"""Prints a deb-src entry (deb822) matching the machine's Debian binary entries.

The web build compiles Debian's own sources of SDL2 and friends; the machine's
apt lists usually name binary packages only. The entry printed here uses the
same archives, suites, components and keys as the enabled Debian entries in
/etc/apt/sources.list and /etc/apt/sources.list.d/ (one-line or deb822 form),
leaving out any that already have a deb-src twin. Nothing is printed when no
entry is needed. Only suites of this Debian release (its codename, alone or
with a suffix such as -updates or -security) count as Debian's.
"""
import glob
import os
import sys


def codename():
    try:
        with open("/etc/os-release", encoding="utf-8") as f:
            for line in f:
                if line.startswith("VERSION_CODENAME="):
                    return line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    return ""


def one_line_entries(text):
    """Entries of the one-line form: (types, uris, suites, components, options)."""
    out = []
    for raw in text.splitlines():
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        kind = words.pop(0)
        options = {}
        if words and words[0].startswith("["):
            opt_words = []
            while words:
                w = words.pop(0)
                opt_words.append(w)
                if w.endswith("]"):
                    break
            for item in " ".join(opt_words).strip("[]").split():
                if "=" in item:
                    k, v = item.split("=", 1)
                    options[k.strip()] = v.strip()
        if len(words) < 2:
            continue
        out.append(([kind], [words[0]], [words[1]], words[2:], options))
    return out


def deb822_entries(text):
    out = []
    for stanza in text.split("\n\n"):
        fields, key = {}, None
        for raw in stanza.splitlines():
            if raw.lstrip().startswith("#"):
                continue
            if raw[:1] in (" ", "\t") and key:
                fields[key] += " " + raw.strip()
                continue
            if ":" in raw:
                key, value = raw.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if not fields.get("types") or fields.get("enabled", "yes").lower() == "no":
            continue
        options = {}
        if "signed-by" in fields:
            options["signed-by"] = fields["signed-by"]
        out.append((fields["types"].split(), fields.get("uris", "").split(), fields.get("suites", "").split(),
                    fields.get("components", "").split(), options))
    return out


def main():
    release = codename()
    if not release:
        print("source_entry: cannot tell this machine's Debian release (/etc/os-release)", file=sys.stderr)
        return 1
    entries = []
    files = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list"))
    for path in files:
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                entries += one_line_entries(f.read())
    own = os.environ.get("LUMORA_SOURCE_ENTRY_FILE", "")
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        if os.path.realpath(path) == os.path.realpath(own or "/nonexistent"):
            continue  # our own earlier output is not a source of itself
        with open(path, encoding="utf-8") as f:
            entries += deb822_entries(f.read())

    def debian_suite(s):
        return s == release or s.startswith(release + "-")

    have_src = set()
    for types, uris, suites, _, _ in entries:
        if "deb-src" in types:
            have_src.update((u, s) for u in uris for s in suites)
    stanzas = []
    for types, uris, suites, comps, options in entries:
        if "deb" not in types:
            continue
        suites = [s for s in suites if debian_suite(s)]
        for uri in uris:
            wanted = [s for s in suites if (uri, s) not in have_src]
            if not wanted or not comps:
                continue
            lines = ["Types: deb-src", "URIs: " + uri, "Suites: " + " ".join(wanted),
                     "Components: " + " ".join(comps)]
            if "signed-by" in options:
                lines.append("Signed-By: " + options["signed-by"])
            stanzas.append("\n".join(lines))
    if stanzas:
        print("# Written by Lumora's scripts/setup: Debian's sources for the web build.")
        print("\n\n".join(stanzas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
