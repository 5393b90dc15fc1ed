#!/usr/bin/env python3
"""Checks the #include directions of the code against the allowed layers.

Usage: check_includes.py [--root DIR] [--widgets-headers DIR] [--self-test]

Rules, for every file of the checked folders (whatever its extension) and app/, outside
tests/, bench/ and fuzz/; an include of ours is found whether it is written with quotes or
angle brackets, from the root or relative to the including file's folder:
  - Our own includes follow the folder graph below: a folder may include itself and the
    folders it lists, nothing else of ours. A folder missing from the graph is an error,
    so a new module states its place when it is added; a feature keeps its sources in its
    model/ and view/ folders, so a source at a feature's top level is unplaced too.
  - Every folder of the graph sits on a floor (FLOORS), and none includes a higher floor.
  - Qt Widgets only in the view folders and the status bar's window (models never include it).
  - ICU only in core/dates and the few files listed under ICU_ELSEWHERE.
  - libical only in platform/eventstore.
  - Views reach core/ only through view models: from core/ a view folder includes
    *ViewModel.h and *Protocols.h headers and the value folders, never services or stores.
  - View models (VIEW_MODEL_FOLDERS) reach the stores only through their services: the event
    store through core/calendar, the settings store through core/settings. They include no
    view folder either.
  - shell/app is the composition root and may include everything; it alone builds the
    platform's objects (the update check's fetcher, the desktop's notifications) that the
    views are handed.
  - ARCHITECTURE.md, the page that describes these floors, names every folder of the graph,
    each in the row of its floor in the table of floors.
Exit status 0 when every include is allowed, 1 with one line per wrong include otherwise.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# The folder graph: each folder and the folders of ours it may include. Keep it acyclic.
LAYERS = {
    # Values and dates.
    "platform/log": [],
    "core/values": [],
    "core/model": ["core/values"],
    "core/dates": ["core/model", "core/values"],
    # The platform: the stream library, the stores and what they stand on.
    "platform/rx": [],
    "platform/rx/qt": ["platform/rx"],
    "platform/threads": [],
    "platform/files": [],
    "platform/eventstore": ["core/values", "core/dates", "platform/files", "platform/threads"],
    "platform/settingsstore": ["platform/files"],
    "platform/notifications": ["platform/rx"],
    # The services and their interfaces.
    "resources/strings": [],
    "core/text": ["resources/strings"],
    "core/streams": ["platform/files", "platform/rx", "platform/rx/qt", "platform/notifications", "core/model", "core/values"],
    "core/services": ["core/model", "core/values", "platform/rx", "platform/rx/qt", "core/streams"],
    "core/links": ["core/model", "core/values", "core/services"],
    "core/calendar": ["platform/threads", "platform/eventstore", "core/model", "core/values", "core/dates", "platform/rx",
                      "platform/notifications", "core/streams"],
    "core/icons": ["core/values", "core/dates", "core/text"],
    "core/selection": ["core/dates", "core/model", "core/values", "platform/rx", "platform/notifications"],
    "core/settings": ["platform/settingsstore", "platform/rx", "core/model", "core/values", "core/dates", "core/icons",
                      "core/text"],
    "core/shortcuts": ["platform/settingsstore"],
    "core/script": ["core/model", "core/values", "core/dates", "core/services", "platform/rx"],
    "core/update": ["core/services", "core/text", "core/values", "platform/rx", "platform/settingsstore"],
    # The view models: no widgets, they reach the services.
    # The settings window's: the General tab's settings, launch at login, the calendar picker.
    "settings/model": ["core/calendar", "core/settings", "core/model", "core/values", "core/dates", "core/services",
                       "core/streams", "platform/notifications", "platform/rx"],
    # The calendar grid's.
    "grid/model": ["core/calendar", "core/dates", "core/model", "core/values", "core/settings", "core/streams",
                   "core/text", "platform/notifications", "platform/rx"],
    # The event list's, rows' and details', and (in actions/) the items' actions.
    "events/model": ["core/calendar", "core/dates", "core/links", "core/model", "core/values", "core/services",
                     "core/settings", "core/streams", "core/text", "grid/model", "platform/notifications",
                     "platform/rx", "events/model/actions"],
    "events/model/actions": ["core/calendar", "core/dates", "core/model", "core/values", "core/services", "core/streams",
                             "core/text", "platform/notifications", "platform/rx"],
    # The next items' and the main status item's (its picture and texts).
    "shell/next/model": ["core/calendar", "core/dates", "core/model", "core/values", "core/services", "core/settings",
                         "core/streams", "core/text", "platform/rx"],
    "shell/status/model": ["core/calendar", "core/dates", "core/icons", "core/model", "core/values", "core/services",
                           "core/settings", "core/streams", "platform/notifications", "platform/rx"],
    # The views.
    "controls": "view",
    "grid/view": "view",
    "events/view": "view",
    "settings/view": "view",
    "shell/keys/view": "view",
    "shell/next/view": "view",
    # The popover's content: its header, toolbar, the grid's and the list's places.
    "shell/popover/view": "view",
    # The back ends: the Linux implementations of core's interfaces, chosen by shell/app.
    "platform/desktop": ["core/dates", "core/model", "core/values", "core/services", "platform/files",
                         "platform/notifications", "platform/rx"],
    "platform/timers": ["core/streams", "platform/files", "platform/rx", "platform/rx/qt"],
    # The status bar's back ends read the tray host's click points in the X server's device
    # pixels, converted as the controls convert every screen input.
    "platform/statusbar": ["controls"],
    "platform/shortcuts": ["core/shortcuts"],
    # The update check's Linux fetcher and notifications.
    "platform/update": ["core/update", "core/services", "core/text", "core/values", "platform/rx"],
    # The composition root: may include everything.
    "shell/app": None,
    # The program: main() starts the composition root, after checking the session and the limits.
    "app": ["shell/app", "platform/desktop", "platform/files"],
}
# The floors of ARCHITECTURE.md, from the bottom up: every folder of the graph sits on one,
# and no folder includes one of a higher floor.
FLOORS = [
    ("values", ["platform/log", "core/values", "core/model", "core/dates"]),
    ("platform", ["platform/rx", "platform/rx/qt", "platform/threads", "platform/files", "platform/eventstore",
                  "platform/settingsstore", "platform/notifications"]),
    ("services", ["resources/strings", "core/text", "core/streams", "core/services", "core/links", "core/calendar",
                  "core/icons", "core/selection", "core/settings", "core/shortcuts", "core/script", "core/update"]),
    ("view models", ["settings/model", "grid/model", "events/model", "events/model/actions", "shell/next/model",
                     "shell/status/model"]),
    ("views", ["controls", "grid/view", "events/view", "settings/view", "shell/keys/view", "shell/next/view",
               "shell/popover/view"]),
    ("back ends", ["platform/desktop", "platform/timers", "platform/statusbar", "platform/shortcuts",
                   "platform/update"]),
    ("composition root", ["shell/app"]),
    ("program", ["app"]),
]
VIEW_FOLDERS = [f for f, rule in LAYERS.items() if rule == "view"]
# The view models: no widgets, no views, and the stores only through their services.
VIEW_MODEL_FOLDERS = dict(FLOORS)["view models"]
# Each store and the one folder of services a view model reaches it through.
STORE_SERVICES = {"platform/eventstore": "core/calendar", "platform/settingsstore": "core/settings"}
# The error the settings' writes throw, which a view model catches to report a failed write.
STORE_VALUE_HEADERS = {"platform/settingsstore/SettingsWriteError.h"}
# Platform code that works with widgets, besides the views: the status bar's own window and
# the streams of the widgets' events that the views bind to.
WIDGET_PLATFORM_FOLDERS = {"platform/statusbar", "platform/rx/qt", "app"}
# What a view may include besides the view models, and protocols and view models of core/.
VIEW_ALLOWED = ["core/values", "core/model", "core/text", "core/dates", "platform/rx", "platform/rx/qt",
                "resources/strings"] + VIEW_MODEL_FOLDERS + VIEW_FOLDERS
# Value types that live beside their service, which views may use as well.
VIEW_VALUE_HEADERS = {"core/settings/WeekDay.h", "core/settings/PopoverMaterial.h"}
# What a view folder may reach besides, and why: the settings window composes its tabs over
# the services it is given (launch at login, the global shortcut, the about tab's update
# check); the notes of the details find their links and check them with core/links.
VIEW_EXTRA = {
    "settings/view": ["core/services", "core/shortcuts", "core/update", "platform/notifications"],
    "events/view": ["core/links"],
}
VIEW_MODEL_HEADER = re.compile(r"^core/.+/[A-Za-z]+(ViewModel|Protocols)\.h$")

# Files outside core/dates that need ICU, each for a reason core/dates does not cover.
ICU_ELSEWHERE = {
    "core/values/Text.cpp": "Unicode normalisation of identifiers",
    "core/links/LinkDetector.cpp": "Unicode character classes while scanning for links",
    "core/text/TextMatching.cpp": "Unicode normalisation and case folding for matching texts",
    "core/text/Graphemes.cpp": "user-perceived characters when shortening titles",
}
CHECKED_TOP = ["core", "platform", "resources", "shell", "controls", "grid", "events", "settings", "app"]
SOURCE = re.compile(r"\.(h|hpp|cpp|cc|inc|inl|ipp|tpp|in)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path, layers):
    """The layer of `path` (relative, with /): the deepest folder of the graph that holds it;
    None when unplaced."""
    parts = path.split("/")[:-1]
    while parts:
        candidate = "/".join(parts)
        if candidate in layers:
            return candidate
        parts.pop()
    return None


def our_include(name, rel, root):
    """The path below the root of the file of ours that an include names, or None. A name is
    tried relative to the including file's folder and to the root (the include path), so
    neither quotes, angle brackets nor "../" hide a file of ours."""
    for base in (os.path.dirname(rel), ""):
        candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        if candidate.startswith("../") or os.path.isabs(candidate):
            continue
        if candidate.split("/")[0] in CHECKED_TOP and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def has_include(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return any(INCLUDE.match(line) for line in f)


def check_file(root, rel, widgets, layers=LAYERS):
    problems = []
    if not SOURCE.search(rel) and not has_include(os.path.join(root, rel)):
        return problems
    folder = folder_of(rel, layers)
    if folder is None:
        return [f"{rel}: its folder has no place in the layer graph of tests/layering/check_includes.py"]
    rule = layers[folder]
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(2)
            where = f"{rel}:{number}: {line.strip()}"
            top = name.split("/")[0]
            if top == "QtWidgets" or (top not in ("QtCore", "QtGui") and "/" not in name and name in widgets):
                if rule != "view" and rule is not None and folder not in WIDGET_PLATFORM_FOLDERS:
                    problems.append(f"{where}: Qt Widgets outside the views ({folder} is no view folder)")
            if top == "unicode" and folder != "core/dates" and rel not in ICU_ELSEWHERE:
                problems.append(f"{where}: ICU outside core/dates")
            if (top in ("libical", "libical-glib") or name == "ical.h") and folder != "platform/eventstore":
                problems.append(f"{where}: libical outside platform/eventstore")
            name = our_include(name, rel, root)
            if name is None:
                continue
            target = folder_of(name, layers)
            if target is None or target == folder or target == "platform/log" or rule is None:
                continue
            if folder in VIEW_MODEL_FOLDERS:
                service = STORE_SERVICES.get(target)
                if name in STORE_VALUE_HEADERS:
                    continue
                if service is not None and service != folder:
                    problems.append(f"{where}: a view model reaches {target} other than through {service}")
                    continue
                if layers.get(target) == "view":
                    problems.append(f"{where}: a view model includes the view folder {target}")
                    continue
            if rule == "view":
                extra = VIEW_EXTRA.get(folder, [])
                if (target not in VIEW_ALLOWED and target not in extra and name not in VIEW_VALUE_HEADERS
                        and not VIEW_MODEL_HEADER.match(name)):
                    problems.append(f"{where}: a view reaches {target} other than through a view model")
            elif target not in rule:
                problems.append(f"{where}: {folder} may not include {target}")
    return problems


def check_floors(layers, floors):
    """Folders of the graph without a floor and includes that run up a floor, as messages."""
    floor_of = {folder: number for number, (_, folders) in enumerate(floors) for folder in folders}
    problems = [f"the folder `{folder}` of the layer graph sits on no floor" for folder in layers
                if folder not in floor_of]
    for folder, rule in layers.items():
        if folder not in floor_of or rule is None:
            continue
        targets = rule if isinstance(rule, list) else VIEW_ALLOWED + VIEW_EXTRA.get(folder, [])
        problems += [f"{folder} may include {target}, which sits on a higher floor ({floors[floor_of[target]][0]})"
                     for target in targets if floor_of.get(target, -1) > floor_of[folder]]
    return problems


def check_graph(layers, floors=FLOORS):
    """Cycles in the folder graph and includes up a floor, as messages."""
    problems = check_floors(layers, floors)
    state = {}

    def visit(node, trail):
        state[node] = "open"
        rule = layers.get(node)
        for nxt in rule if isinstance(rule, list) else []:
            if state.get(nxt) == "open":
                problems.append("the layer graph has a cycle: " + " -> ".join(trail + [node, nxt]))
            elif nxt not in state:
                visit(nxt, trail + [node])
        state[node] = "done"

    for node in layers:
        if node not in state:
            visit(node, [])
    return problems


def files_under(root, top):
    """Every file below `top`: the ones git tracks in a checkout, else every file there."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", top], check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError):
        listed = None
    if listed is not None:
        return sorted(name for name in listed.stdout.decode().split("\0") if name)
    found = []
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        found += [os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/") for name in files]
    return sorted(found)


def check_tree(root, widgets, layers=LAYERS):
    problems = check_graph(layers)
    for top in CHECKED_TOP:
        for rel in files_under(root, top):
            problems += check_file(root, rel, widgets, layers)
    return problems


def check_architecture(text, layers=LAYERS, floors=FLOORS):
    """The folders of the graph that ARCHITECTURE.md (`text`) does not name, or not in the row
    of their floor in its table of floors, as messages."""
    problems = [f"ARCHITECTURE.md does not name the folder `{folder}`" for folder in layers
                if f"`{folder}`" not in text]
    rows = {}
    for line in text.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if line.startswith("|") and len(cells) >= 2:
            rows[cells[0]] = cells[1]
    for name, folders in floors:
        problems += [f"ARCHITECTURE.md's floor `{name}` does not name the folder `{folder}`" for folder in folders
                     if f"`{folder}`" not in rows.get(name, "")]
    return problems


def widget_headers(directory):
    return set(os.listdir(directory)) if directory and os.path.isdir(directory) else {"QWidget", "QApplication"}


def self_test(widgets):
    """Builds a small tree with one wrong include of each kind and checks each is reported."""
    cases = {
        "core/model/UsesWidgets.h": ("#include <QWidget>\n", "Qt Widgets outside the views"),
        "core/model/UsesQtWidgets.h": ("#include <QtWidgets/QLabel>\n", "Qt Widgets outside the views"),
        "core/calendar/UsesIcu.cpp": ("#include <unicode/ucal.h>\n", "ICU outside core/dates"),
        "core/calendar/UsesIcal.cpp": ("#include <libical/ical.h>\n", "libical outside platform/eventstore"),
        "platform/eventstore/UsesModel.h": ('#include "core/model/EventModel.h"\n', "may not include core/model"),
        "core/values/UsesIcons.h": ('#include "core/icons/StatusItemIcon.h"\n', "may not include core/icons"),
        "grid/view/UsesStore.h": ('#include "platform/eventstore/EventStore.h"\n', "other than through a view model"),
        "core/unplaced/New.h": ("#pragma once\n", "has no place in the layer graph"),
        "grid/AtTheTop.h": ("#pragma once\n", "has no place in the layer graph"),
        "shell/next/model/NextEventViewModel.h": ("#include <QWidget>\n", "Qt Widgets outside the views"),
        "shell/next/model/NextItemChoice.h": ('#include "platform/settingsstore/SettingsStore.h"\n',
                                        "a view model reaches platform/settingsstore other than through core/settings"),
        "shell/status/model/StatusItemViewModel.h": ('#include "platform/eventstore/EventStore.h"\n',
                                               "a view model reaches platform/eventstore other than through core/calendar"),
        "events/model/EventViewModel.h": ('#include "controls/EventBarStyle.h"\n',
                                          "a view model includes the view folder controls"),
        "shell/keys/view/UsesStore.cpp": ('#include "platform/settingsstore/SettingsStore.h"\n',
                                     "other than through a view model"),
        "settings/view/about/MakesFetcher.cpp": ('#include "platform/update/HttpsFetcher.h"\n',
                                            "other than through a view model"),
        # The ways around the check that once compiled unseen.
        "grid/view/AngleBrackets.cpp": ("#include <platform/eventstore/EventStore.h>\n",
                                        "other than through a view model"),
        "grid/model/Relative.cpp": ('#include "../../platform/eventstore/EventStore.h"\n',
                                    "a view model reaches platform/eventstore other than through core/calendar"),
        "grid/view/Inline.inl": ('#include "platform/eventstore/EventStore.h"\n', "other than through a view model"),
        "grid/view/Template.tcc": ('#include "platform/eventstore/EventStore.h"\n', "other than through a view model"),
        "app/main.cpp": ('#include "platform/eventstore/EventStore.h"\n#include <unicode/ucal.h>\n',
                         "app may not include platform/eventstore"),
        "app/UsesIcu.cpp": ("#include <unicode/ucal.h>\n", "ICU outside core/dates"),
    }
    fine = {
        "core/dates/UsesIcu.cpp": "#include <unicode/ucal.h>\n",
        "platform/eventstore/UsesIcal.cpp": "#include <libical/ical.h>\n#include \"core/values/Text.h\"\n",
        "grid/view/UsesViewModel.h": '#include "settings/model/SettingsViewModel.h"\n#include <QWidget>\n',
        "core/model/EventModel.h": '#include "core/values/Text.h"\n',
        "core/icons/StatusItemIcon.h": "#pragma once\n",
        "settings/model/SettingsViewModel.h": "#pragma once\n",
        "platform/eventstore/EventStore.h": "#pragma once\n",
        "core/values/Text.h": "#pragma once\n",
        "platform/settingsstore/SettingsStore.h": "#pragma once\n",
        "platform/settingsstore/SettingsWriteError.h": "#pragma once\n",
        "platform/update/HttpsFetcher.h": "#pragma once\n",
        "controls/EventBarStyle.h": "#pragma once\n",
        "shell/next/view/NextEventView.h": '#include <QWidget>\n#include "shell/next/model/NextEventViewModel.h"\n',
        "settings/model/Catches.cpp": '#include "platform/settingsstore/SettingsWriteError.h"\n',
        "core/settings/Stored.h": '#include "platform/settingsstore/SettingsStore.h"\n',
        "shell/app/Root.cpp": '#include <QWidget>\n#include "platform/update/HttpsFetcher.h"\n'
                              '#include "platform/eventstore/EventStore.h"\n',
        "shell/app/AppDelegate.h": "#pragma once\n",
        "app/Main2.cpp": '#include <QApplication>\n#include "shell/app/AppDelegate.h"\n#include "../shell/app/AppDelegate.h"\n',
        "grid/view/Nearby.cpp": '#include "UsesViewModel.h"\n#include <grid/view/UsesViewModel.h>\n',
        "grid/view/notes.txt": "no includes here\n",
    }
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for rel, text in list(fine.items()) + [(r, t) for r, (t, _) in cases.items()]:
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        problems = check_tree(root, widgets)
        for rel, (_, expected) in cases.items():
            if not any(p.startswith(rel + ":") and expected in p for p in problems):
                failures.append(f"not reported: {rel} ({expected})")
        for rel in fine:
            failures += [f"wrongly reported: {p}" for p in problems if p.startswith(rel + ":")]
    two = {"core/values": [], "core/model": []}
    if check_architecture("`core/values` and `core/model`", two, []) or not check_architecture("`core/values`", two, []):
        failures.append("not reported: a folder ARCHITECTURE.md does not name")
    floors = [("values", ["core/values"]), ("model", ["core/model"])]
    table = "| floor | folders |\n|---|---|\n| values | `core/values` |\n| model | `core/values` |\n"
    if not any("floor `model` does not name the folder `core/model`" in p for p in check_architecture(table, two, floors)):
        failures.append("not reported: a folder missing from its floor's row in ARCHITECTURE.md")
    if not any("higher floor" in p for p in check_graph({"core/values": ["core/model"], "core/model": []}, floors)):
        failures.append("not reported: an include up a floor")
    if not any("sits on no floor" in p for p in check_graph(dict(two, **{"core/new": []}), floors)):
        failures.append("not reported: a folder on no floor")
    cyclic = dict(LAYERS, **{"core/values": ["core/model"]})
    if not any("cycle" in p for p in check_graph(cyclic)):
        failures.append("not reported: a cycle in the layer graph")
    for failure in failures:
        print(failure)
    print("self-test " + ("failed" if failures else "passed"))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--widgets-headers", help="the QtWidgets include folder, to know its header names")
    parser.add_argument("--self-test", action="store_true", help="check that wrong includes are reported")
    args = parser.parse_args()
    widgets = widget_headers(args.widgets_headers)
    if args.self_test:
        return self_test(widgets)
    root = os.path.abspath(args.root)
    problems = check_tree(root, widgets)
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        problems += check_architecture(f.read())
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problem(s)" if problems else "every include follows the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
