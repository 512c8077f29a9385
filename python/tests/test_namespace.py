"""The package's names: dir(zun) shows those of __all__ and private ones only,
nothing that the package imports for itself."""

from __future__ import annotations

import json
import subprocess
import sys

import zun

# What a fresh interpreter sees after `import zun` alone: the suite's own
# imports (zun.pandas, numpy) stay out of it.
NAMES = json.loads(subprocess.run(
    [sys.executable, "-c", "import json, zun; print(json.dumps([dir(zun), zun.__all__]))"],
    check=True, stdout=subprocess.PIPE, timeout=60).stdout)


def test_dir_shows_the_names_of_all_and_private_ones() -> None:
    names, exported = NAMES
    public = {name for name in names if not name.startswith("_")}
    assert public == {name for name in exported if not name.startswith("__")}
    assert "__version__" in exported
    assert len(exported) == len(set(exported))


def test_every_name_of_all_is_there() -> None:
    assert [name for name in zun.__all__ if not hasattr(zun, name)] == []
    # Every status code of the module, the formatter's too, is one of them.
    for _, name, _ in zun._zun._STATUS + zun._zun._FORMAT_ERRORS:
        assert name in zun.__all__
    star: dict[str, object] = {}
    exec("from zun import *", star)
    assert sorted(set(star) - {"__builtins__"}) == sorted(zun.__all__)
