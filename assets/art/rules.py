"""Numbers of the game's rules that the art shows, read from the play core's
own constants (src/core/PlayState.h), so that a picture and the rule it
shows cannot part."""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "core", "PlayState.h")


def constant(name):
    """The value of `constexpr int NAME = VALUE;` in the play core's header."""
    with open(HEADER, encoding="utf-8") as f:
        found = re.search(r"constexpr\s+int\s+%s\s*=\s*(-?\d+)\s*;" % re.escape(name), f.read())
    if not found:
        raise ValueError("%s: no constexpr int %s" % (HEADER, name))
    return int(found.group(1))
